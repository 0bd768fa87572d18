#!/usr/bin/env bash
# Copies of one month in a directory (a backup copied into place again and again): `records`
# warns of the first repeated days and counts the rest, so its memory, time and lines of
# warnings hardly grow with the number of copies. Prints them for each number of copies.
# Usage: measure_station_copies.sh [path/to/nimbolarium] [copies ...]   (default 1000 100000)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
prog=$(realpath "${1:-$repo/build/nimbolarium}")  # as the build leaves it
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 100000)
command -v /usr/bin/time >/dev/null || { echo "GNU time is needed (scripts/deps.sh installs it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
    echo "date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humidity,comment"
    for d in $(seq -w 1 31); do echo "12/$d/26,40,30,30.1,Steady,NW,5,Clear,20,0.1,0,50,day $d"; done
} >"$work/dec.csv"
printf '%10s %10s %12s %10s\n' copies seconds "peak kB" "warnings"
for n in "${counts[@]}"; do
    dir=$work/$n
    mkdir "$dir"
    "$prog" -C "$dir" import "$work/dec.csv" dec
    # Copies, not links: a file under two names is read once.
    python3 - "$dir" "$n" <<'PY'
import sys
d, n = sys.argv[1], int(sys.argv[2])
month = open(f"{d}/dec", "rb").read()
for i in range(n):
    with open(f"{d}/dec.{i:06d}", "wb") as f:
        f.write(month)
PY
    stats=$( cd "$dir" && /usr/bin/time -f "%e %M" "$prog" records 2>"$work/err" >/dev/null; tail -1 "$work/err" )
    lines=$(($(wc -l <"$work/err") - 1))
    printf '%10s %10s %12s %10s\n' "$n" "${stats% *}" "${stats#* }" "$lines"
    rm -rf "$dir"
done
