#!/usr/bin/env bash
# On a terminal whose type is unset, unknown or cannot place the cursor, the program says so in
# one line, shows plain text, reads keys one at a time without the terminal's echo, and gives
# the terminal back on every way out.
source "$(dirname "$0")/terminal_helpers.bash"

for term in unset dumb no-such-terminal; do
    if [ "$term" = unset ]; then run='env -u TERM "$PROG" 2>"'$WORK'/err"'; else run='TERM='$term' "$PROG" 2>"'$WORK'/err"'; fi
    endings="G"
    [ "$term" = dumb ] && endings="G TERM"
    for ending in $endings; do
        start_pane "$run"
        go
        wait_for_text "Your Choice..."
        lines=$(wc -l <"$WORK/err")
        [ "$lines" = 1 ] || fail "TERM $term: $lines lines on standard error: $(cat "$WORK/err")"
        grep -q 'showing plain text' "$WORK/err" || fail "TERM $term: no word of why: $(cat "$WORK/err")"
        stty -a -F "$TTY" | grep -w -- -icanon >/dev/null || fail "TERM $term: keys wait for Enter"
        stty -a -F "$TTY" | grep -w -- -echo >/dev/null || fail "TERM $term: the terminal echoes keys"
        tm send-keys -t "$PANE" D
        wait_for_text "MASH A Key DUDE"
        if [ "$ending" = G ]; then
            tm send-keys -t "$PANE" x G
            status=$(wait_for_end)
            [ "$status" = 0 ] || fail "TERM $term: exit status $status after G"
            [ "$(wc -l <"$WORK/err")" = 1 ] || fail "TERM $term: more on standard error: $(cat "$WORK/err")"
        else
            kill -s TERM "$(program_pid)"
            status=$(wait_for_end)
            [ "$status" = 143 ] || fail "TERM $term: exit status $status after SIGTERM"
        fi
        [ "$(modes)" = "$MODES_BEFORE" ] || fail "TERM $term, ended by $ending: terminal modes not given back"
        echo "ok TERM $term, ended by $ending"
    done
done
echo "PASS terminal plain fallback"
