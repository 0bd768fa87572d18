#!/usr/bin/env bash
# In a real terminal: a year's departures from normal in cells, of the station in
# station_normals.bash (January 2021 +10, February -5, no other month with a normal).
# "chart --kind departure 2021" fills the pane under "Departure From Normal 2021" with January's
# column above the zero line, February's below it and no column for the other months; a key ends
# it with status 0.
source "$(dirname "$(realpath "$0")")/terminal_helpers.bash"
source "$(dirname "$(realpath "$0")")/station_normals.bash"
station="$WORK/station"
station_normals "$station" "$PROG"

start_pane "cd '$station' && LANG=C.UTF-8 LC_ALL=C.UTF-8 \"\$PROG\" chart --kind departure 2021"
go
wait_for_text "Month"
screen_text >"$WORK/chart"
head -1 "$WORK/chart" | grep -E '^ +Departure From Normal 2021$' >/dev/null || fail "title not at the right of the first row: $(head -1 "$WORK/chart")"
labels=$(grep -nE '^ *Jan +Feb +Mar +Apr +May +Jun +Jul +Aug +Sep +Oct +Nov +Dec *$' "$WORK/chart" | cut -d: -f1)
[ -n "$labels" ] || fail "no row of month labels"

month_cells "$WORK/chart" "$labels"
((above[Jan] > 0)) && [ "${below[Jan]}" = 0 ] || fail "January (+10) is not above the zero line"
[ "${above[Feb]}" = 0 ] && ((below[Feb] > 0)) || fail "February (-5) does not hang below the zero line"
((above[Jan] > below[Feb])) || fail "January's +10 is not longer than February's -5"
for name in Mar Apr May Jun Jul Aug Sep Oct Nov Dec; do
    [ "${above[$name]}" = 0 ] && [ "${below[$name]}" = 0 ] || fail "$name has no normal but a column"
done

tm send-keys -t "$PANE" x
[ "$(wait_for_end)" = 0 ] || fail "a key did not end the chart with status 0"
check_given_back "after the chart"
echo ok
