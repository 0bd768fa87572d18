#!/usr/bin/env bash
# In a real terminal: a year's chart of the station in cells. "chart 2026" fills the pane with
# twelve columns labelled Jan to Dec, one per month's mean high, with a gap for the month
# without records and December below the zero line; a key ends it with status 0 and the
# terminal as it was. Without a terminal it says so in one line and ends with status 1.
source "$(dirname "$(realpath "$0")")/terminal_helpers.bash"
source "$(dirname "$(realpath "$0")")/station_year.bash"
station_year "$WORK/station" "$PROG"

set +e
"$PROG" -C "$WORK/station" chart 2026 </dev/null >"$WORK/out" 2>"$WORK/err"
status=$?
set -e
[ "$status" = 1 ] || fail "without a terminal: status $status"
[ "$(wc -l <"$WORK/err")" = 1 ] && [ ! -s "$WORK/out" ] || fail "without a terminal: $(cat "$WORK/err")"

start_pane "cd '$WORK/station' && LANG=C.UTF-8 LC_ALL=C.UTF-8 \"\$PROG\" chart 2026"
go
wait_for_text "Month"
screen_text >"$WORK/chart"
head -1 "$WORK/chart" | grep -E '^ +Mean High Temp 2026$' >/dev/null || fail "title not at the right of the first row"
labels=$(grep -nE '^ *Jan +Feb +Mar +Apr +May +Jun +Jul +Aug +Sep +Oct +Nov +Dec *$' "$WORK/chart" | cut -d: -f1)
[ -n "$labels" ] || fail "no row of month labels"
[ "$(pane_flag cursor_flag)" = 0 ] || fail "text cursor shown on the chart"

month_cells "$WORK/chart" "$labels"
[ "${above[Mar]}" = 0 ] && [ "${below[Mar]}" = 0 ] || fail "March has no records but a column"
prev=0
for name in Jan Feb Apr May Jun Jul Aug; do
    ((above[$name] > prev)) || fail "$name's column (${above[$name]} cells) is not above the month before it"
    prev=${above[$name]}
done
[ "${above[Sep]}" = "${above[Jun]}" ] && [ "${above[Oct]}" = "${above[Apr]}" ] && [ "${above[Nov]}" = "${above[Feb]}" ] ||
    fail "equal means drawn unequal"
[ "${above[Dec]}" = 0 ] && ((below[Dec] > 0)) || fail "December does not hang below the zero line"

tm send-keys -t "$PANE" x
[ "$(wait_for_end)" = 0 ] || fail "a key did not end the chart with status 0"
check_given_back "after the chart"
echo ok
