#!/usr/bin/env bash
# Bytes and time to draw one chart (the sample month's highs) in xterm at 80 x 25 and 200 x 60
# cells: as a sixel picture (xterm started as a VT340) and in block characters. The time runs
# from the start of drawing until xterm answers a request sent after the chart, so it includes
# xterm taking the chart in; the median of five drawings.
# Usage: bench/chart_xterm.sh [build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target chart_draw -j"$(nproc)" >/dev/null
driver=$(realpath "$build/tests/chart_draw")
source tests/support/xterm_helpers.bash
need Xvfb xterm xdotool
dir=$(mktemp -d)
on_exit 'rm -rf "$dir"'
x_start 1300 850
printf '*decTerminalID: vt340\n' >"$dir/vt340"
printf '*decTerminalID: vt340\n*maxGraphicSize: 2000x2000\n' >"$dir/vt340-large"

# size, how charts are drawn (cells or pixels), resources; prints bytes and median milliseconds.
measure() {
    local size=$1 how=$2 resources=$3 result="$dir/result-$RANDOM"
    # The driver may be done before the window is found: its result tells.
    XENVIRONMENT="$resources" x_xterm "${size%x*}" "${size#*x}" env NIMBOLARIUM_CHARTS="$how" "$driver" "$result" 2>/dev/null || true
    local deadline=$((SECONDS + 60))
    while kill -0 "$X_XTERM" 2>/dev/null; do
        ((SECONDS < deadline)) || { echo "the driver did not finish" >&2; exit 1; }
        sleep 0.1
    done
    [ -s "$result" ] || { echo "no result at $size ($how)" >&2; exit 1; }
    sort -n -k2 "$result" | awk '{b[NR] = $1; t[NR] = $2} END {printf "%10d %10.1f\n", b[int((NR + 1) / 2)], t[int((NR + 1) / 2)]}'
}

printf '%-8s %-34s %10s %10s\n' size chart bytes ms
for size in 80x25 200x60; do
    printf '%-8s %-34s %s\n' "$size" "cells (block characters)" "$(measure "$size" cells "$dir/vt340")"
    printf '%-8s %-34s %s\n' "$size" "pixels (xterm's own size limit)" "$(measure "$size" pixels "$dir/vt340")"
    printf '%-8s %-34s %s\n' "$size" "pixels (limit raised to 2000x2000)" "$(measure "$size" pixels "$dir/vt340-large")"
done
