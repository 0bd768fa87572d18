#!/usr/bin/env bash
# What a user sees of the program's screens in tmux, for comparing two builds: the program runs in
# a tmux server of its own, an outer tmux attached to it stands in for the user's terminal, and the
# outer pane is captured with its colours after each step (splash, main menu, database menu, main
# menu again, chart menu, a chart, chart menu again).
#
#   bench/shown_screens.sh PROGRAM DIR [COLS ROWS]      one capture per step in DIR
#   bench/shown_screens.sh --compare DIR_A DIR_B        the same cells on every step?
#
# Captures of the program's own pane are not compared: tmux records a cleared cell without a
# foreground, and a written blank with one, though neither shows it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = --compare ]; then
    status=0
    for a in "$2"/*.txt; do
        printf '%-24s ' "$(basename "$a" .txt)"
        python3 "$here/tests/support/shown_cells.py" compare "$a" "$3/$(basename "$a")" || status=1
    done
    exit $status
fi
prog=$(realpath "$1") out=$2 cols=${3:-80} rows=${4:-25}
mkdir -p "$out"
conf="$here/tests/support" work=$(mktemp -d)
source "$conf/tmux_helpers.bash"
on_exit 'rm -rf "$work"'
tmux_server inner "$conf/saver_inner.conf"
tmux_server outer "$conf/saver_outer.conf"  # killed first at exit
inner new-session -d -s main -x "$cols" -y "$rows" "cd '$work' && '$prog'"
outer new-session -d -x "$cols" -y "$rows" "TMUX= tmux -L '${TMUX_SOCKET[inner]}' -f '$conf/saver_inner.conf' attach -t main"
step() {  # keys, text the step ends on, capture name
    [ -z "$1" ] || inner send-keys -t main "$1"
    WAIT_SECONDS=10 WAIT_POLL=0.1 eventually pane_shows inner main "$2" || true
    sleep 0.5  # the outer client has drawn it too
    outer capture-pane -p -e -N >"$out/$3.txt"
}
step "" "Welcome to" 1-splash
step " " "Your Choice" 2-main
step B "DATABASE MENU" 3-database
step I "MAIN MENU" 4-main-again
step F "Chart Menu" 5-chart-menu
step A "Day of Month" 6-chart
step x "Chart Menu" 7-chart-menu-again
inner send-keys -t main F G
