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
head -1 "$WORK/chart" | grep -qE '^ +Departure From Normal 2021$' || fail "title not at the right of the first row: $(head -1 "$WORK/chart")"
labels=$(grep -nE '^ *Jan +Feb +Mar +Apr +May +Jun +Jul +Aug +Sep +Oct +Nov +Dec *$' "$WORK/chart" | cut -d: -f1)
[ -n "$labels" ] || fail "no row of month labels"

# Each month's cells of block characters above the zero line and below it, in the column of the
# label's middle letter.
declare -A above below
while read -r name up down; do
    above[$name]=$up below[$name]=$down
done < <(python3 - "$WORK/chart" "$labels" <<'PY'
import sys
rows = open(sys.argv[1], encoding="utf-8").read().split("\n")
labels = int(sys.argv[2]) - 1
zero = max(i for i, r in enumerate(rows[:labels]) if "\u2581" in r)
blocks = set("\u2580\u2581\u2582\u2583\u2584\u2585\u2586\u2587\u2588")
for name in "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split():
    col = rows[labels].index(name) + 1
    cell = lambda r: rows[r][col] if col < len(rows[r]) else " "
    print(name, sum(cell(r) in blocks for r in range(zero)), sum(cell(r) in blocks for r in range(zero + 1, labels)))
PY
)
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
