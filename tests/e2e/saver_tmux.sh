#!/usr/bin/env bash
# The screen saver in tmux: the picture is drawn in palette entries and the pane's palette turns,
# a key brings the main menu back and acts as its choice, and the pane's palette is as it was.
#
# tmux keeps the palette a program sets per pane, and shows it only to an attached client; an
# outer tmux attached to the program's server is that client, and its own capture shows the
# colours the inner one sent: a palette entry the program changed arrives as a direct colour.
set -euo pipefail
prog=$(realpath "$1")
conf=$(realpath "$(dirname "$0")/../support")
source "$conf/tmux_helpers.bash"
need tmux
dir=$(mktemp -d)
on_exit 'rm -rf "$dir"'
tmux_server inner "$conf/saver_inner.conf"
tmux_server outer "$conf/saver_outer.conf"  # killed first at exit

# Until what `$1` prints matches the pattern $2.
wait_for() {
    local what=$1 pattern=$2
    matches() { $what | grep -- "$pattern" >/dev/null; }
    eventually matches || { echo "timed out waiting for: $pattern"; $what; return 1; }
}
program_screen() { inner capture-pane -p -t main; }
shown_colours() { outer capture-pane -p -e -N; }

inner new-session -d -s main -x 80 -y 25 "LANG=C.UTF-8 LC_ALL=C.UTF-8 $prog; sleep 30"
outer new-session -d -x 80 -y 25 "env -u TMUX tmux -L ${TMUX_SOCKET[inner]} attach -t main"

wait_for program_screen "MAIN MENU"
menu_before=$(shown_colours | grep "MAIN MENU")

inner send-keys -t main E
wait_for program_screen "Hit Any Key to Exit Screen Saver"
wait_for program_screen "\(▀\|▄\)\{4\}"  # half blocks, upper or lower
# The picture names palette entries, and the client is sent the turned colours for them.
inner capture-pane -p -e -t main | grep $'\e\\[38;5;[0-9]*m' >/dev/null || { echo "picture not in palette entries"; exit 1; }
wait_for shown_colours $'\e\\[38;2;'
first=$(shown_colours | md5sum)
turned() { [ "$(shown_colours | md5sum)" != "$first" ]; }
eventually turned || { echo "palette does not turn"; exit 1; }

# D is taken as the main menu's choice: the information page comes up.
inner send-keys -t main D
wait_for program_screen "MASH A Key DUDE"
inner send-keys -t main x
wait_for program_screen "MAIN MENU"
# The outer client is shown the palette put back once the inner server has passed it on.
palette_back() { ! shown_colours | grep $'\e\\[38;2;\|\e\\[48;2;' >/dev/null && [ "$(shown_colours | grep "MAIN MENU")" = "$menu_before" ]; }
eventually palette_back || true
menu_after=$(shown_colours | grep "MAIN MENU")
if shown_colours | grep $'\e\\[38;2;\|\e\\[48;2;' >/dev/null; then
    echo "palette still changed after the saver:"; shown_colours | grep $'\e\\[[34]8;2;' | head -3 | cat -v; exit 1
fi
[ "$menu_before" = "$menu_after" ] || { echo "menu colours differ:"; echo "$menu_before" | cat -v; echo "$menu_after" | cat -v; exit 1; }
echo "ok"
