# Helpers for the end-to-end tests that run the program in a real terminal (a tmux pane of its
# own server). Sourced by tests/e2e/terminal_*.sh with the program's path as $1.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../support/tmux_helpers.bash"
need tmux
[ -x "${1:-}" ] || { echo "FAIL: usage: $0 path/to/nimbolarium" >&2; exit 1; }
PROG=$(realpath "$1")
WORK=$(mktemp -d)
on_exit 'rm -rf "$WORK"'
printf 'set -g default-terminal tmux-256color\nset -g escape-time 0\nset -g status off\n' >"$WORK/tmux.conf"
tmux_server tm "$WORK/tmux.conf"
SOCKET=${TMUX_SOCKET[tm]}  # for a second client: tmux -L "$SOCKET"
FAIL_CONTEXT='tm capture-pane -p -t "${PANE:-0}"'

screen_text() { tm capture-pane -p -t "$PANE"; }
# The colours the pane shows: "text FG BG" per colour pair characters are drawn in, "blank BG"
# per background of blanks (tests/support/shown_cells.py).
shown_colours() { tm capture-pane -p -e -N -t "$PANE" | python3 "$(dirname "${BASH_SOURCE[0]}")/../support/shown_cells.py" colours; }
shows() { pane_shows tm "$PANE" "$1"; }
wait_for_text() { wait_for_pane tm "$PANE" "$1"; }
pane_flag() { tm display -p -t "$PANE" "#{$1}"; }
pane_tty() { tm display -p -t "$PANE" '#{pane_tty}'; }
modes() { stty -g -F "$TTY"; }

# Start a pane running a script that waits for go before it starts the
# program, so that the terminal's modes can be read first. The program's exit status goes to
# $STATUS ($WORK/statusN). Sets PANE, TTY, MODES_BEFORE and STATUS; the program starts when go()
# is called.
# $1: how to run the program (default: plainly); "$PROG" in it is the program.
start_pane() {
    local run=${1:-'"$PROG"'}
    local n=$((++PANES))
    cat >"$WORK/pane$n.sh" <<SCRIPT
: >'$WORK/ready$n'  # tmux has set the pane's terminal up by now
ulimit -c 0
trap : INT QUIT  # Ctrl-C reaches this shell too: it must live on to write the status
while [ ! -e '$WORK/go$n' ]; do sleep 0.02; done
PROG='$PROG'
$run
echo \$? >'$WORK/status$n.tmp'
mv '$WORK/status$n.tmp' '$WORK/status$n'
exec sleep 600
SCRIPT
    if tm has-session 2>/dev/null; then
        PANE=$(tm new-window -P -F '#{pane_id}' "sh '$WORK/pane$n.sh'")
    else
        tm new-session -d -x 80 -y 25 "sh '$WORK/pane$n.sh'"
        PANE=$(tm display -p '#{pane_id}')
    fi
    TTY=$(pane_tty)
    wait_until "the pane to start" test -e "$WORK/ready$n"
    MODES_BEFORE=$(modes)
    STATUS="$WORK/status$n"
    GO="$WORK/go$n"
}
PANES=0
go() { touch "$GO"; }
program_pid() { ps -o pid= --ppid "$(pane_flag pane_pid)" | head -1 | tr -d ' '; }  # empty before it starts
ended() { [ -e "$STATUS" ]; }
wait_for_end() { wait_until "the program to end" ended; cat "$STATUS"; }

# The terminal is as it was before the program started. The modes are set when the program has
# ended; the screen's flags once tmux has read the program's last output, which may come later.
given_back() {
    if [ "$(modes)" != "$MODES_BEFORE" ]; then
        WRONG="terminal modes changed: $(modes) (was $MODES_BEFORE)"
    elif [ "$(pane_flag alternate_on)" != 0 ]; then
        WRONG="still on the alternate screen"
    elif [ "$(pane_flag cursor_flag)" != 1 ]; then
        WRONG="cursor hidden"
    elif [ "$(pane_flag keypad_flag)" != 0 ]; then
        WRONG="keypad left in application mode"
    elif [ "$(pane_flag keypad_cursor_flag)" != 0 ]; then
        WRONG="cursor keys left in application mode"
    else
        return 0
    fi
    return 1
}
check_given_back() {
    local when=$1 deadline=$((SECONDS + 10))
    until given_back; do
        ((SECONDS < deadline)) || fail "$when: $WRONG"
        sleep 0.05
    done
}

# A year's chart in cells, read from a capture ($1) whose row of month labels is line $2: each
# month's cells of block characters above the zero line (the lowest row of lower eighths above
# the labels) and below it, in the column of the label's middle letter, as above[Jan] and
# below[Jan] and so on.
month_cells() {
    declare -gA above=() below=()
    local name up down
    while read -r name up down; do
        above[$name]=$up below[$name]=$down
    done < <(python3 - "$1" "$2" <<'PY'
import sys
rows = open(sys.argv[1], encoding="utf-8").read().split("\n")
labels = int(sys.argv[2]) - 1
zero = max(i for i, r in enumerate(rows[:labels]) if "\u2581" in r)
blocks = set("\u2580\u2581\u2582\u2583\u2584\u2585\u2586\u2587\u2588")
for name in "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split():
    col = rows[labels].index(name) + 1
    cell = lambda r: rows[r][col] if col < len(rows[r]) else " "
    print(name, sum(cell(r) in blocks for r in range(zero)), sum(cell(r) in blocks for r in range(zero + 1, labels)))
PY
)
}
