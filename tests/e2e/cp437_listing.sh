#!/usr/bin/env bash
# A month written on the old DOS machines, its text in code page 437, shows right on the listing
# screen of a real terminal (é and °), and saving it again leaves every byte as it was.
source "$(dirname "$0")/terminal_helpers.bash"

# One record: date 12/01/26, cloud "Cirrus", comment "caf<82>, 5<F8>F" (é and ° in code page 437).
month="$WORK/dos"
{
    printf '\001\000'
    printf '12/01/26\000\000'
    head -c 30 /dev/zero
    printf 'Cirrus\000'
    head -c 25 /dev/zero
    printf 'caf\202, 5\370F\000'
} >"$month"
truncate -s 4866 "$month"

start_pane "env LANG=C.UTF-8 LC_ALL=C.UTF-8 \"\$PROG\" -C '$WORK'"
go
wait_for_text "Your Choice..."
tm send-keys -t "$PANE" B
wait_for_text "DATABASE MENU"
tm send-keys -t "$PANE" A dos Enter
wait_for_text "Current # of Records: 1"
tm send-keys -t "$PANE" x C L
wait_for_text "Comments :  café, 5°F"
shows "Cloud Type .............Cirrus" || fail "the record's other lines are missing"
tm send-keys -t "$PANE" s
wait_for_text "DATABASE MENU"
tm send-keys -t "$PANE" D copy Enter
wait_for_text "Data Stored OK."
cmp "$month" "$WORK/copy" || fail "showing and saving changed the month's bytes"
tm send-keys -t "$PANE" x I G
status=$(wait_for_end)
[ "$status" = 0 ] || fail "G ended with status $status"
echo "PASS code page 437 listing"
