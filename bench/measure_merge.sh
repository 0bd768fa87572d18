#!/usr/bin/env bash
# The merge of a station's whole history: a generated daily CSV of 100 years (36,524 days, from
# 1927, so most months lie before 1969) merged into an empty directory, beside copying the month
# files it made to another directory with cp and sync; the same merge run again (nothing to
# change); and the peak memory of both, and of a merge of 10 years, to show that it does not grow
# with the input's length (the input is streamed).
# Usage: measure_merge.sh [path/to/nimbolarium] [runs]
set -euo pipefail
source "$(dirname "$0")/bench_common.bash"
runs=${2:-5}
bench_program "${1:-}"
need_gnu_time
bench_work

# daily FILE FIRST_YEAR YEARS: every day of the years, in metric units with a trace now and then.
daily() {
    awk -v first="$2" -v years="$3" 'BEGIN {
        split("31 28 31 30 31 30 31 31 30 31 30 31", len, " ")
        print "DATE,TMAX,TMIN,PRCP,PRES,NOTE"
        for (y = first; y < first + years; y++)
            for (m = 1; m <= 12; m++) {
                n = len[m] + (m == 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))
                for (d = 1; d <= n; d++)
                    printf "%04d-%02d-%02d,%.1f,%.1f,%s,%.2f,day %d\n", y, m, d, 5 + (d * 7 + m * 3) % 25 + 0.5,
                        -5 + (d * 5 + y) % 10, d % 7 == 0 ? "T" : sprintf("%.1f", (d * 13 + m) % 30 / 10), 1000 + (d * 9) % 30 + 0.25, d
            }
    }' > "$1"
}
cat > "$work/map.toml" <<'MAP'
[date]
column = "DATE"
[fields]
high = { column = "TMAX", unit = "C" }
low = { column = "TMIN", unit = "C" }
rain = { column = "PRCP", unit = "mm" }
barometer = { column = "PRES", unit = "hPa" }
comment = "NOTE"
MAP
daily "$work/100y.csv" 1927 100
daily "$work/10y.csv" 1927 10

ms_of() {  # milliseconds the command takes
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    awk -v ns="$((end - start))" 'BEGIN { printf "%.1f", ns / 1e6 }'
}
best() { sort -n | head -1; }

merge_ms=() copy_ms=() rerun_ms=()
for ((i = 0; i < runs; i++)); do
    rm -rf "$work/st" "$work/copy"
    mkdir "$work/st" "$work/copy"
    sync
    merge_ms+=("$(ms_of "$prog" -C "$work/st" merge --units metric --map "$work/map.toml" "$work/100y.csv")")
    sync
    copy_ms+=("$(ms_of bash -c "cp \"$work\"/st/* \"$work/copy\"/ && sync")")
    rerun_ms+=("$(ms_of "$prog" -C "$work/st" merge --units metric --map "$work/map.toml" "$work/100y.csv")")
done
files=$(ls "$work/st" | wc -l)
echo "days: $(($(wc -l < "$work/100y.csv") - 1)), month files made: $files"
"$prog" -C "$work/st" merge --units metric --map "$work/map.toml" "$work/100y.csv" | tail -2
m=$(printf '%s\n' "${merge_ms[@]}" | best) c=$(printf '%s\n' "${copy_ms[@]}" | best) r=$(printf '%s\n' "${rerun_ms[@]}" | best)
echo "merge into an empty directory: $m ms (best of $runs)"
echo "cp of the month files and sync: $c ms (best of $runs); the merge takes $(awk -v m="$m" -v c="$c" 'BEGIN { printf "%.2f", m / c }') times that (at most 3)"
echo "re-run, nothing to change:      $r ms (best of $runs; at most 300)"
rm -rf "$work/st" && mkdir "$work/st"
echo "peak memory, 100 years into an empty directory: $(peak_kb "$prog" -C "$work/st" merge --units metric --map "$work/map.toml" "$work/100y.csv") KB"
echo "peak memory, 100 years again (nothing to change): $(peak_kb "$prog" -C "$work/st" merge --units metric --map "$work/map.toml" "$work/100y.csv") KB"
rm -rf "$work/st" && mkdir "$work/st"
echo "peak memory, 10 years into an empty directory:  $(peak_kb "$prog" -C "$work/st" merge --units metric --map "$work/map.toml" "$work/10y.csv") KB (at most 16 MB)"
