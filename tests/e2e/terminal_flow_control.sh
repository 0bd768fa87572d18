#!/usr/bin/env bash
# Ctrl-S and Ctrl-Q are keys like any other while the program runs (the terminal's flow control is
# off, and on again after it); and a terminal that takes no output, its output stopped, does not
# keep a signal from ending the program.
source "$(dirname "$0")/terminal_helpers.bash"
ixon() { stty -a -F "$TTY" | tr ' ' '\n' | grep -x -- '-\?ixon'; }
tcflow() { python3 -c "import os, sys, termios; fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY); termios.tcflow(fd, getattr(termios, sys.argv[2]))" "$TTY" "$1"; }

start_pane
[ "$(ixon)" = ixon ] || fail "flow control is not on before the program starts: $(ixon)"
go
wait_for_text "Your Choice..."
[ "$(ixon)" = -ixon ] || fail "flow control left on while the program runs"
tm send-keys -t "$PANE" C-s
tm send-keys -t "$PANE" d
wait_for_text "MASH A Key DUDE"
tm send-keys -t "$PANE" C-q
wait_for_text "Your Choice..."
tm send-keys -t "$PANE" g
status=$(wait_for_end)
[ "$status" = 0 ] || fail "G ended with status $status"
check_given_back "after G"
echo "ok Ctrl-S and Ctrl-Q are keys"

start_pane
go
wait_for_text "Your Choice..."
pid=$(program_pid)
[ -n "$pid" ] || fail "no program process"
tcflow TCOOFF
kill -s TERM "$pid"
# The pane's shell itself waits to say "Terminated" until output goes on: watch the program.
deadline=$((SECONDS + 5))
while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || { tcflow TCOON; fail "SIGTERM did not end the program while its terminal took no output"; }
    sleep 0.05
done
tcflow TCOON
status=$(wait_for_end)
[ "$status" = 143 ] || fail "ended with status $status, not by SIGTERM"
[ "$(modes)" = "$MODES_BEFORE" ] || fail "terminal modes not put back: $(modes)"
echo "ok a signal ends the program on a terminal that takes no output"
echo "PASS terminal flow control"
