#!/usr/bin/env bash
# Export and import speed over 1,000 month files, one program run per file as a script would do
# it: makes the months (31 records each, UTF-8 text), exports each as CSV and as JSON, imports
# every CSV and every JSON table into other directories, checks that each month came back byte
# for byte, and prints files per second; then import of new months in an empty directory and in
# one that already holds 10,000 month files (CROWD sets how many), which should cost the same per
# file; then the same, and the menu's save, inside one process (bench/month_tables.cpp).
# Usage: measure_month_files.sh [path/to/nimbolarium] [number of files]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
prog=${1:-}
files=${2:-1000}
cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$repo/build" --target nimbolarium month_tables_bench -j"$(nproc)" >/dev/null
prog=${prog:-$repo/build/nimbolarium}
prog=$(realpath "$prog")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/months" "$work/csv" "$work/json" "$work/back" "$work/back-json"

# One month of 31 days, imported once and copied: the months to measure with.
{
    echo "date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humidity,comment"
    for d in $(seq 1 31); do
        printf '12/%02d/26,%d,%d,30.%02d,Rising,NW,%d,Cirrus,%d,0.%02d,0,%d,"Tag %d: klar, kühl — 5°"\n' \
            "$d" $((40 + d)) $((d - 10)) "$d" "$d" $((d * 3)) "$d" $((50 + d)) "$d"
    done
} >"$work/template.csv"
"$prog" -C "$work/months" import "$work/template.csv" m0000
for i in $(seq 1 $((files - 1))); do cp "$work/months/m0000" "$work/months/$(printf 'm%04d' "$i")"; done

now() { date +%s%N; }
rate() { awk -v n="$files" -v ns="$1" 'BEGIN { printf "%.0f files/s (%.2f ms per file)", n / (ns / 1e9), ns / 1e6 / n }'; }

start=$(now)
for m in "$work"/months/*; do "$prog" -C "$work/months" export "${m##*/}" >"$work/csv/${m##*/}.csv"; done
csv_ns=$(($(now) - start))

start=$(now)
for m in "$work"/months/*; do "$prog" -C "$work/months" export --format json "${m##*/}" >"$work/json/${m##*/}.json"; done
json_ns=$(($(now) - start))

start=$(now)
for c in "$work"/csv/*.csv; do n=${c##*/}; "$prog" -C "$work/back" import "$c" "${n%.csv}"; done
import_ns=$(($(now) - start))

start=$(now)
for j in "$work"/json/*.json; do n=${j##*/}; "$prog" -C "$work/back-json" import "$j" "${n%.json}"; done
import_json_ns=$(($(now) - start))

for m in "$work"/months/*; do
    for back in back back-json; do
        cmp -s "$m" "$work/$back/${m##*/}" || { echo "FAIL: ${m##*/} did not come back byte for byte from $back" >&2; exit 1; }
    done
done

# For comparison: starting the program and printing its version, the floor of one run per file.
start=$(now)
for i in $(seq 1 "$files"); do "$prog" --version >/dev/null; done
start_ns=$(($(now) - start))

# Import of new months, one program run each, into an empty directory and into a crowded one.
crowd=${CROWD:-10000}
sample=$((files < 300 ? files : 300))
mkdir "$work/empty" "$work/crowd"
python3 - "$work/months/m0000" "$work/crowd" "$crowd" <<'PY'
import shutil, sys
for i in range(int(sys.argv[3])):
    shutil.copyfile(sys.argv[1], f"{sys.argv[2]}/c{i:05d}")
PY
per_file() { awk -v n="$sample" -v ns="$1" 'BEGIN { printf "%.2f ms per file", ns / 1e6 / n }'; }
imports_into() {
    local start=$(now)
    for i in $(seq 1 "$sample"); do "$prog" -C "$1" import "$work/template.csv" "i$i"; done
    echo $(($(now) - start))
}
import_empty_ns=$(imports_into "$work/empty")
import_crowd_ns=$(imports_into "$work/crowd")

echo "$files month files of 31 records; every one imported back byte for byte"
echo "export csv:   $(rate "$csv_ns")"
echo "export json:  $(rate "$json_ns")"
echo "import csv:   $(rate "$import_ns")"
echo "import json:  $(rate "$import_json_ns")"
echo "program start alone (--version): $(rate "$start_ns")"
echo "import of $sample new months, into an empty directory / one of $crowd month files:"
echo "  $(per_file "$import_empty_ns") / $(per_file "$import_crowd_ns")"
"$repo/build/tests/month_tables_bench" "$files" "$crowd"
