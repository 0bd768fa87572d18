#!/usr/bin/env bash
# The station's index, side by side with sqlite3 in one run: 1,200 month files (1927-2026, every
# day) and two sqlite3 databases built beforehand from the same days: the days imported as they
# are, and the same with indexes on year and month (the best sqlite3 does for these questions).
# For `summary YYYY-MM` and `summary YYYY` (text): the command with the index made before (warm),
# with the index removed before each run (cold: read every file and make it), with --no-cache, and
# sqlite3 answering the same figures (the days, the month's or year's means, totals and counts, and
# the normals over 1991-2020 of the same calendar months). perf stat's mean elapsed time over many
# runs, in milliseconds, beside /bin/true's; also checks that the index changes no output. Given
# another build (the program before the index), its time for the same command beside them.
# Usage: measure_station_index.sh [path/to/nimbolarium] [runs] [path/to/another/nimbolarium]
set -euo pipefail
source "$(dirname "$0")/bench_common.bash"
runs=${2:-100}
before=${3:+$(realpath "$3")}
bench_program "${1:-}"
bench_beside_sqlite3
header=$month_csv_header
echo "making the month files and the database..." >&2
awk -v dir=csv -v header="$header" 'BEGIN {
    split("31 28 31 30 31 30 31 31 30 31 30 31", len, " ")
    all = dir "/all"
    print "year,month," header > all
    for (y = 1927; y <= 2026; y++)
        for (m = 1; m <= 12; m++) {
            n = len[m] + (m == 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))
            f = sprintf("%s/%04d-%02d", dir, y, m)
            print header > f
            for (d = 1; d <= n; d++) {
                row = sprintf("%02d/%02d/%02d,%d,%d,30.%02d,Steady,NW,%d,Cirrus,%d,0.%02d,%d,%d,day %d",
                              m, d, y % 100, 40 + (d * 7 + m * 3 + y) % 50, 10 + (d * 5 + y) % 30, d, d % 20,
                              (d * 9) % 100, (d * 13 + m) % 60, d % 3 == 0, 40 + d, d)
                print row > f
                printf "%d,%d,%s\n", y, m, row > all
            }
            close(f)
        }
}'
for f in csv/[0-9]*; do "$prog" -C station import "$f" "${f##*/}"; done
sqlite3 plain.db ".import --csv csv/all days"
sqlite3 days.db ".import --csv csv/all days" "create index by_year_month on days(year, month)" \
    "create index by_month on days(month, year)"
cd station
# Month files made a moment ago are read every time until they settle (a few seconds).
sleep 4

# The figures of a period in sqlite3: months is one month (7) or all (1-12).
sqlite_query() {
    local year=$1 from=$2 to=$3
    cat <<SQL
select date, high, low, (high + low) / 2.0, max(0, 65 - (high + low) / 2.0), max(0, (high + low) / 2.0 - 65),
       rain, snow, barometer, humidity, wind, speed, cover
  from days where year = $year and month between $from and $to order by month, date;
select month, avg(high), avg(low), avg((high + low) / 2.0), sum(max(0, 65 - (high + low) / 2.0)),
       sum(max(0, (high + low) / 2.0 - 65)), sum(rain), sum(snow), max(high), min(low), avg(humidity),
       sum(high >= 90), sum(high <= 32), sum(low <= 32), sum(low <= 0), sum(rain >= 0.01), count(*)
  from days where year = $year and month between $from and $to group by month;
select month, avg(h), avg(l), avg(r), avg(s), count(*) from
  (select year, month, avg(high) h, avg(low) l, sum(rain) r, sum(snow) s from days
    where month between $from and $to and year between 1991 and 2020 group by year, month)
  group by month;
SQL
}
month_sql=$(sqlite_query 2026 7 7)
year_sql=$(sqlite_query 2026 1 12)

# The index changes no output.
"$prog" summary 2026-07 >/dev/null
for what in "summary 2026-07" "summary 2026" "summary 2026 --format json" "records" "normals"; do
    cmp -s <($prog $what 2>&1) <($prog $what --no-cache 2>&1) || echo "warning: $what differs with the index" >&2
done

mean_ms() {  # perf stat's mean elapsed time of the command over $runs runs (a --pre command first)
    local pre=()
    if [ "$1" = --pre ]; then
        pre=(--pre "$2")
        shift 2
    fi
    perf stat "${pre[@]}" -r "$runs" "$@" 2>&1 >/dev/null | awk '/seconds time elapsed/ { printf "%.3f", $1 * 1000 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
index_files="$XDG_CACHE_HOME/nimbolarium/*.index"

# Every command of a period is measured once a round, the rounds one after another, and each
# command's best round kept: the machine's drift falls on all of them alike.
declare -A best
measure() {  # name, then the command (mean_ms's arguments)
    local name=$1 ms
    shift
    ms=$(mean_ms "$@")
    if [ -z "${best[$name]:-}" ] || awk -v a="$ms" -v b="${best[$name]}" 'BEGIN { exit !(a < b) }'; then best[$name]=$ms; fi
}
rounds=${rounds:-5}
runs=$(((runs + rounds - 1) / rounds))
for period in 2026-07 2026; do
    sql=$month_sql
    [ "$period" = 2026 ] && sql=$year_sql
    for ((round = 0; round < rounds; round++)); do
        measure true /bin/true
        measure "sqlite $period" sqlite3 ../plain.db "$sql"
        measure "indexed $period" sqlite3 ../days.db "$sql"
        "$prog" summary "$period" >/dev/null
        measure "warm $period" "$prog" summary "$period"
        measure "cold $period" --pre "rm -f $index_files" "$prog" summary "$period"
        measure "plain $period" "$prog" summary "$period" --no-cache
        [ -z "$before" ] || measure "before $period" "$before" summary "$period"
        measure "sqlite start" sqlite3 ../days.db "select 1"
        measure version "$prog" --version
    done
done

printf '1,200 month files, 1927-2026; perf stat, best of %s rounds of %s runs (ms); /bin/true %s ms\n' "$rounds" "$runs" "${best[true]}"
printf '  %-16s %9s %9s %9s %9s %9s   %s\n' "" "sqlite3" "indexed" "warm" "cold" "no-cache" \
    "warm/sqlite3 warm/indexed cold/no-cache"
for period in 2026-07 2026; do
    printf '  %-16s %9s %9s %9s %9s %9s   %12s %12s %12s\n' "summary $period" "${best[sqlite $period]}" "${best[indexed $period]}" \
        "${best[warm $period]}" "${best[cold $period]}" "${best[plain $period]}" "$(ratio "${best[warm $period]}" "${best[sqlite $period]}")" \
        "$(ratio "${best[warm $period]}" "${best[indexed $period]}")" "$(ratio "${best[cold $period]}" "${best[plain $period]}")"
    [ -z "$before" ] ||
        printf '  %-16s %s ms; cold %s x it\n' "  the other build" "${best[before $period]}" \
            "$(ratio "${best[cold $period]}" "${best[before $period]}")"
done
printf '  sqlite3 opening the database (select 1): %s ms (%s x /bin/true)\n' "${best[sqlite start]}" \
    "$(ratio "${best[sqlite start]}" "${best[true]}")"
printf '  nimbolarium --version: %s ms; the index: %s bytes\n' "${best[version]}" "$(cat $index_files | wc -c)"
