# Driving programs in tmux: private servers, waiting for what a pane shows, and what runs at exit.
# Sourced by every script that runs the program in a terminal, tests and measuring scripts alike;
# terminal_helpers.bash adds the terminal tests' pane harness, xterm_helpers.bash the same for
# xterm on a virtual X server.
[ -z "${NIMBO_TMUX_HELPERS:-}" ] || return 0
NIMBO_TMUX_HELPERS=1

# Commands the EXIT trap runs, the last added first: scripts add theirs with on_exit rather than
# setting the trap, so that every helper's cleanup runs.
NIMBO_ON_EXIT=()
on_exit() { NIMBO_ON_EXIT+=("$1"); }
nimbo_run_on_exit() {
    local i
    for ((i = ${#NIMBO_ON_EXIT[@]} - 1; i >= 0; i--)); do eval "${NIMBO_ON_EXIT[i]}" || true; done
}
trap nimbo_run_on_exit EXIT

# Stop with a message when one of the named tools is missing.
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/deps.sh installs it)" >&2; exit 1; }
    done
}

# fail MESSAGE: stops the script. FAIL_CONTEXT, when set, is a command whose output (what a pane
# shows) goes with the message.
fail() {
    echo "FAIL: $*" >&2
    if [ -n "${FAIL_CONTEXT:-}" ]; then
        echo "--- screen ---" >&2
        eval "$FAIL_CONTEXT" >&2 2>/dev/null || true
    fi
    exit 1
}

# eventually COMMAND...: polls every WAIT_POLL seconds (0.05) until the command succeeds; false
# after WAIT_SECONDS (60: generous, for a loaded machine; a passing run never waits for it).
eventually() {
    local deadline=$((SECONDS + ${WAIT_SECONDS:-60}))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep "${WAIT_POLL:-0.05}"
    done
}
# wait_until WHAT COMMAND...: the same, failing "timed out waiting for WHAT".
wait_until() {
    local what=$1
    shift
    eventually "$@" || fail "timed out waiting for $what"
}

# tmux_server NAME [CONFIG]: defines the command NAME, tmux on a private server of its own that
# reads CONFIG (none unless given) when it starts, and kills that server at exit.
# TMUX_SOCKET[NAME] is its socket name, for a client started inside another server's pane.
declare -gA TMUX_SOCKET=()
tmux_server() {
    local name=$1 conf=${2:-/dev/null} sock="nimbo-$1-$$"
    TMUX_SOCKET[$name]=$sock
    eval "$name() { tmux -L '$sock' -f '$conf' \"\$@\"; }"
    on_exit "tmux -L '$sock' kill-server >/dev/null 2>&1"
}

# pane_shows SERVER PANE TEXT: the pane shows the text (a fixed string) somewhere.
pane_shows() { "$1" capture-pane -p -t "$2" | grep -F -- "$3" >/dev/null; }
# wait_for_pane SERVER PANE TEXT: until the pane shows the text.
wait_for_pane() { wait_until "\"$3\" on the screen" pane_shows "$@"; }
# The program a pane runs: the pane's first child, or the pane's own process when it has none.
pane_program_pid() {
    local shell pid
    shell=$("$1" display -p -t "$2" '#{pane_pid}')
    pid=$(ps -o pid= --ppid "$shell" | head -1 | tr -d ' ')
    echo "${pid:-$shell}"
}
