#!/usr/bin/env bash
# Strings the terminal sends (an application command, an operating system command, a device
# control string) arriving in pieces spaced in time are never keys: the G and g inside them would
# end the program from the main menu. A string that stops is dropped after its silence, and keys
# are read again. The pauses only space the bytes; nothing here is timed.
source "$(dirname "$0")/terminal_helpers.bash"

start_pane
go
wait_for_text "Your Choice..."
bytes() { tm send-keys -t "$PANE" -H "$@"; }
bytes 1b 5f 47       # ESC _ G
sleep 0.3
bytes 1b 5c          # ESC \
bytes 1b 5d 30 3b    # ESC ] 0 ;
sleep 0.5
bytes 67             # g
sleep 0.5
bytes 07             # BEL
bytes 1b 50 67       # ESC P g, never ended
sleep 1.5
tm send-keys -t "$PANE" d
info_or_end() { shows "MASH A Key DUDE" || ended; }
wait_until "the information page" info_or_end
ended && fail "a string's bytes were taken for keys: the program ended"
tm send-keys -t "$PANE" x
wait_for_text "Your Choice..."
tm send-keys -t "$PANE" g
status=$(wait_for_end)
[ "$status" = 0 ] || fail "G ended with status $status"
echo "PASS terminal strings"
