#!/usr/bin/env bash
# Stopped (SIGTSTP) the program gives the terminal back; continued it takes it again, redraws its
# screen and still answers keys. The parent is a shell with job control that does not put the
# terminal's modes back itself, so only the program can.
source "$(dirname "$0")/terminal_helpers.bash"

start_pane "bash -c 'set -m; \"\$0\"; until [ -e \"$WORK/cont\" ]; do sleep 0.02; done; fg' \"\$PROG\""
go
wait_for_text "Your Choice..."
pid=$(program_pid)
pid=$(ps -o pid= --ppid "$pid" | tr -d ' ')  # the program under the job-control shell
[ -n "$pid" ] || fail "no program process"

kill -s TSTP "$pid"
stopped() { [ "$(ps -o stat= -p "$pid" | cut -c1)" = T ]; }
wait_until "the program to stop" stopped
check_given_back "while stopped"

touch "$WORK/cont"  # the shell continues it in the foreground (SIGCONT)
wait_for_text "Your Choice..."
[ "$(pane_flag alternate_on)" = 1 ] || fail "not back on the alternate screen"
[ "$(modes)" != "$MODES_BEFORE" ] || fail "program modes not taken again"
tm send-keys -t "$PANE" d
wait_for_text "MASH A Key DUDE"
tm send-keys -t "$PANE" x
wait_for_text "Your Choice..."
tm send-keys -t "$PANE" g
status=$(wait_for_end)
[ "$status" = 0 ] || fail "G after the stop ended with status $status"
check_given_back "after G"
echo "PASS terminal stop"
