#!/usr/bin/env bash
# When the program's input goes away (the terminal it reads hangs up), it ends with status 0
# instead of spinning, and the terminal it draws on is given back.
source "$(dirname "$0")/terminal_helpers.bash"

# A second pane whose terminal is the program's input.
start_pane "sleep 600"
INPUT_PANE=$PANE
INPUT_TTY=$TTY
go

start_pane "\"\$PROG\" <'$INPUT_TTY'"
go
wait_for_text "Your Choice..."
tm kill-pane -t "$INPUT_PANE"
status=$(wait_for_end)
[ "$status" = 0 ] || fail "closed input ended with status $status"
check_given_back "after the input closed"
echo "PASS terminal closed input"
