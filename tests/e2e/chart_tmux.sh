#!/usr/bin/env bash
# In a real terminal: main menu F opens the chart menu, A shows the highs chart filling the
# terminal, a resize draws it again at the new size, and a key comes back to the chart menu.
set -euo pipefail
prog=$(realpath "$1")
sock="nimbo-chart-$$"
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

t() { tmux -L "$sock" "$@"; }
screen() { t capture-pane -p -t chart; }
# Wait until the pane shows the text (a fixed string), or fail after a generous while.
wait_for() {
  local deadline=$((SECONDS + 60))
  until screen | grep -qF -- "$1"; do
    if ((SECONDS > deadline)); then
      echo "timed out waiting for: $1" >&2
      screen >&2
      exit 1
    fi
    sleep 0.1
  done
}
fail() { echo "$1" >&2; screen >&2; exit 1; }

cd "$work"
t -f /dev/null new-session -d -s chart -x 80 -y 25 "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color $prog"
wait_for "MAIN MENU"
t send-keys -t chart F
wait_for "Chart Menu"
t send-keys -t chart A
wait_for "Day of Month"
# The title at the right, the day labels below the columns, the columns drawn in block characters.
screen | head -1 | grep -qE '^ +Monthly High Temp *$' || fail "title not on the first row"
screen | grep -qE '1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2' || fail "day labels missing"
screen | grep -q '▁' || fail "no zero line of block characters"
[ "$(t display -p -t chart '#{cursor_flag}')" = 0 ] || fail "text cursor shown on the chart"

# A wider and taller terminal: the chart is drawn again to fill it.
t resize-window -t chart -x 120 -y 40
deadline=$((SECONDS + 60))
until [ "$(screen | sed -n 40p | grep -c 'Day of Month')" = 1 ] && screen | head -1 | grep -qE '^ {100,}Monthly High Temp$'; do
  ((SECONDS <= deadline)) || fail "not redrawn at 120 x 40"
  sleep 0.1
done

t send-keys -t chart x
wait_for "Your Choice..."
screen | grep -qF "Chart Menu" || fail "a key did not return to the chart menu"
t send-keys -t chart F
wait_for "MAIN MENU"
t send-keys -t chart G
deadline=$((SECONDS + 60))
while t has-session -t chart 2>/dev/null; do
  ((SECONDS <= deadline)) || fail "the program did not end"
  sleep 0.1
done
echo ok
