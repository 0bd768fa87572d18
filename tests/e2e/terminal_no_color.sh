#!/usr/bin/env bash
# NO_COLOR set (and not empty): the program draws as on a terminal without colours, so no screen
# it shows carries a colour, the saver and the charts included; set but empty, colours stay.
source "$(dirname "$0")/terminal_helpers.bash"

# Every cell in the terminal's default colours (reverse video is not a colour).
colourless() {
    local colours
    colours=$(shown_colours)
    [ -z "$(grep -vxE 'blank 49|text 39 49' <<<"$colours")" ] || { WRONG=$colours; return 1; }
}
check_colourless() {
    wait_for_text "$1"
    colourless || fail "colours on \"$1\": $(printf '%q' "$WRONG")"
}

start_pane 'NO_COLOR=1 "$PROG"'
go
check_colourless "Welcome to Quorvalind's Nimbolarium"
check_colourless "Your Choice..."
# The information page, and the saver, which needs colours.
for page in "d MASH A Key DUDE" "e This function requires VGA."; do
    tm send-keys -t "$PANE" "${page%% *}"
    check_colourless "${page#* }"
    tm send-keys -t "$PANE" x
    wait_for_text "Your Choice..."
done
tm send-keys -t "$PANE" f
check_colourless "Chart Menu"
tm send-keys -t "$PANE" a
sleep 0.5
colourless || fail "colours on the chart: $(printf '%q' "$WRONG")"
tm send-keys -t "$PANE" x
wait_for_text "Chart Menu"
tm send-keys -t "$PANE" f
wait_for_text "MAIN MENU"
tm send-keys -t "$PANE" g
[ "$(wait_for_end)" = 0 ] || fail "G did not end the program with status 0"

start_pane 'NO_COLOR= "$PROG"'
go
wait_for_text "Your Choice..."
deadline=$((SECONDS + 10))
until [ "$(shown_colours)" = $'blank 107\ntext 34 107' ]; do
    ((SECONDS < deadline)) || fail "an empty NO_COLOR took the colours: $(shown_colours)"
    sleep 0.05
done
tm send-keys -t "$PANE" g
[ "$(wait_for_end)" = 0 ] || fail "G did not end the program with status 0"
echo "PASS no colour"
