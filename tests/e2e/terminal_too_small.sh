#!/usr/bin/env bash
# Keys typed while the window is too small wait: they act once it is large enough again (G
# ends the program only then).
source "$(dirname "$0")/terminal_helpers.bash"
start_pane
go
wait_for_text "Your Choice..."
tm resize-window -t "$PANE" -x 60 -y 20
wait_for_text "Please make the window larger."
tm send-keys -t "$PANE" G
sleep 1
! ended || fail "the keys acted behind the notice: the program ended"
shows "Please make the window larger." || fail "the notice went away by itself"
tm resize-window -t "$PANE" -x 80 -y 25
status=$(wait_for_end)
[ "$status" = 0 ] || fail "exit status $status"
echo "PASS terminal too small"
