#!/usr/bin/env bash
# In a real terminal: a year's departures from normal in cells. Ten years of Januaries and
# Februaries give both months normals (a mean of 30 F and 35 F); January 2021 is warmer (+10) and
# February colder (-5), and no other month has a normal. "chart --kind departure 2021" fills the
# pane under "Departure From Normal 2021" with January's column above the zero line, February's
# below it and no column for the other months; a key ends it with status 0.
source "$(dirname "$(realpath "$0")")/terminal_helpers.bash"
station="$WORK/station"
mkdir -p "$station"
month_file() {  # NAME MONTH YY HIGH LOW DAYS
    {
        echo "date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humidity,comment"
        for ((day = 1; day <= $6; day++)); do
            printf '%s/%02d/%s,%s,%s,30.00,Steady,N,5,Clear,10,0,0,50,\n' "$2" "$day" "$3" "$4" "$5"
        done
    } >"$WORK/table.csv"
    "$PROG" -C "$station" import "$WORK/table.csv" "$1" >/dev/null
}
for yy in 11 12 13 14 15 16 17 18 19 20; do
    month_file "jan$yy" 01 "$yy" 40 20 31
    month_file "feb$yy" 02 "$yy" 45 25 28
done
month_file jan21 01 21 50 30 5
month_file feb21 02 21 40 20 5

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
