#!/usr/bin/env bash
# The station's commands over many month files: `summary YYYY` and `records` over 100 years of
# months (1,200 files in one directory), their time beside the time `cat` takes to read the same
# files (best of several runs, the files in the page cache for both), and their peak memory; then
# the peak memory again over 10 years in 120 files and over 10 years in 1,200 files, to show it
# grows with neither the number of files nor the years.
# Usage: measure_station.sh [path/to/nimbolarium] [runs]
set -euo pipefail
source "$(dirname "$0")/bench_common.bash"
runs=${2:-7}
bench_program "${1:-}"
need_gnu_time
bench_work

header=$month_csv_header
# make DIR FIRST_YEAR YEARS PARTS: every day of the years as month files, each month cut into
# PARTS files of consecutive days (PARTS 1: one file a month).
make_station() {
    local dir=$1 first=$2 years=$3 parts=$4
    mkdir -p "$dir" "$dir.csv"
    awk -v dir="$dir.csv" -v first="$first" -v years="$years" -v parts="$parts" -v header="$header" 'BEGIN {
        split("31 28 31 30 31 30 31 31 30 31 30 31", len, " ")
        for (y = first; y < first + years; y++)
            for (m = 1; m <= 12; m++) {
                n = len[m] + (m == 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))
                for (p = 0; p < parts; p++) {
                    f = sprintf("%s/%04d-%02d-%02d", dir, y, m, p)
                    print header > f
                    for (d = 1 + int(p * n / parts); d <= int((p + 1) * n / parts); d++)
                        printf "%02d/%02d/%02d,%d,%d,30.%02d,Steady,NW,%d,Cirrus,%d,0.%02d,%d,%d,day %d\n",
                            m, d, y % 100, 40 + (d * 7 + m * 3) % 50, 10 + (d * 5 + y) % 30, d, d % 20,
                            (d * 9) % 100, (d * 13 + m) % 60, d % 3 == 0, 40 + d, d > f
                    close(f)
                }
            }
    }'
    local csv
    for csv in "$dir.csv"/*; do "$prog" -C "$dir" import "$csv" "${csv##*/}"; done
    rm -rf "$dir.csv"
}

best_ms() {  # the best time of runs of the command, in milliseconds
    local best= start end ms i
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        ms=$(((end - start) / 1000))
        [ -z "$best" ] || ((ms < best)) || continue
        best=$ms
    done
    awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }'
}

echo "making the month files..." >&2
make_station "$work/century" 1969 100 1
make_station "$work/decade" 2010 10 1
make_station "$work/split" 2010 10 10
cd "$work/century"
names=(*)
files=${#names[@]}
bytes=$(cat -- "${names[@]}" | wc -c)
cat_ms=$(best_ms cat -- "${names[@]}")
summary_ms=$(best_ms "$prog" summary 2026)
records_ms=$(best_ms "$prog" records)
ratio() { awk -v a="$1" -v b="$cat_ms" 'BEGIN { printf "%.2f", a / b }'; }
echo "$files month files ($bytes bytes) of 1969-2068, best of $runs runs:"
echo "  cat of the files:  $cat_ms ms"
echo "  summary 2026:      $summary_ms ms ($(ratio "$summary_ms") x cat)"
echo "  records:           $records_ms ms ($(ratio "$records_ms") x cat)"
echo "peak memory (maximum resident set, kB):"
printf '  %-36s %10s %10s\n' "" "summary" "records"
for set in century:"1,200 files, 100 years" decade:"120 files, 10 years" split:"1,200 files, 10 years"; do
    cd "$work/${set%%:*}"
    names=(*)
    year=${names[0]:0:4}
    printf '  %-36s %10s %10s\n' "${set#*:}" "$(peak_kb "$prog" summary "$year")" "$(peak_kb "$prog" records)"
done
cd "$work/century"
echo "  (the program printing its version:   $(peak_kb "$prog" --version) kB)"
