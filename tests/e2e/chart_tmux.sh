#!/usr/bin/env bash
# In a real terminal: main menu F opens the chart menu, A shows the highs chart filling the
# terminal, a resize draws it again at the new size, and a key comes back to the chart menu.
set -euo pipefail
prog=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../support/tmux_helpers.bash"
need tmux
work=$(mktemp -d)
on_exit 'rm -rf "$work"'
tmux_server t
screen() { t capture-pane -p -t chart; }
FAIL_CONTEXT=screen
wait_for() { wait_for_pane t chart "$1"; }

cd "$work"
t new-session -d -s chart -x 80 -y 25 "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color $prog"
wait_for "MAIN MENU"
t send-keys -t chart F
wait_for "Chart Menu"
t send-keys -t chart A
wait_for "Day of Month"
# The title at the right, the day labels below the columns, the columns drawn in block characters.
screen | head -1 | grep -E '^ +Monthly High Temp *$' >/dev/null || fail "title not on the first row"
screen | grep -E '1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2' >/dev/null || fail "day labels missing"
screen | grep '▁' >/dev/null || fail "no zero line of block characters"
[ "$(t display -p -t chart '#{cursor_flag}')" = 0 ] || fail "text cursor shown on the chart"

# A wider and taller terminal: the chart is drawn again to fill it.
t resize-window -t chart -x 120 -y 40
redrawn() { [ "$(screen | sed -n 40p | grep -c 'Day of Month')" = 1 ] && screen | head -1 | grep -E '^ {100,}Monthly High Temp$' >/dev/null; }
wait_until "the chart redrawn at 120 x 40" redrawn

t send-keys -t chart x
wait_for "Your Choice..."
screen | grep -F "Chart Menu" >/dev/null || fail "a key did not return to the chart menu"
t send-keys -t chart F
wait_for "MAIN MENU"
t send-keys -t chart G
ended() { ! t has-session -t chart 2>/dev/null; }
wait_until "the program to end" ended
echo ok
