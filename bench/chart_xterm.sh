#!/usr/bin/env bash
# Bytes and time to draw one chart (the sample month's highs) in xterm at 80 x 25 and 200 x 60
# cells: as a sixel picture (xterm started as a VT340) and in block characters. The time runs
# from the start of drawing until xterm answers a request sent after the chart, so it includes
# xterm taking the chart in; the median of five drawings. Beside the picture, gnuplot's sixel
# terminal (Debian's gnuplot, installed here when missing) drawing the same 31 columns at the
# picture's size in the same window, timed the same way (from starting gnuplot until xterm has
# answered), and the height in pixels of the figures of each: those of the picture's font, and
# gnuplot's as it draws "0123456789" in its default font.
# Usage: bench/chart_xterm.sh [build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target chart_draw -j"$(nproc)" >/dev/null
driver=$(realpath "$build/tests/chart_draw")
source tests/support/xterm_helpers.bash
need Xvfb xterm xdotool sixel2png convert
if ! command -v gnuplot >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq gnuplot-nox >/dev/null
fi
dir=$(mktemp -d)
on_exit 'rm -rf "$dir"'
x_start 1300 850
printf '*decTerminalID: vt340\n' >"$dir/vt340"
printf '*decTerminalID: vt340\n*maxGraphicSize: 2000x2000\n' >"$dir/vt340-large"

wait_xterm() {
    local deadline=$((SECONDS + 60))
    while kill -0 "$X_XTERM" 2>/dev/null; do
        ((SECONDS < deadline)) || { echo "the driver did not finish" >&2; exit 1; }
        sleep 0.1
    done
}

# size, how charts are drawn (cells or pixels), resources; prints bytes, median milliseconds and
# the figures' height, and leaves the picture's size in $dir/picture.
measure() {
    local size=$1 how=$2 resources=$3 result="$dir/result-$RANDOM" digits
    # The driver may be done before the window is found: its result tells.
    XENVIRONMENT="$resources" x_xterm "${size%x*}" "${size#*x}" env NIMBOLARIUM_CHARTS="$how" "$driver" "$result" "$dir/highs" 2>/dev/null || true
    wait_xterm
    [ -s "$result" ] || { echo "no result at $size ($how)" >&2; exit 1; }
    grep '^picture ' "$result" | cut -d' ' -f2- >"$dir/picture"
    digits=$(cut -d' ' -f3 "$dir/picture")
    grep -v '^picture ' "$result" | sort -n -k2 |
        awk -v d="$digits" '{b[NR] = $1; t[NR] = $2} END {printf "%10d %10.1f %8s\n", b[int((NR + 1) / 2)], t[int((NR + 1) / 2)], (d > 0 ? d : "-")}'
}

# gnuplot's chart of the same highs at width x height pixels, in the window of the size: bytes,
# median milliseconds of five drawings, and the height of its figures.
gnuplot_measure() {
    local size=$1 width=$2 height=$3 resources=$4 result="$dir/gnuplot-$RANDOM" bytes digits
    cat >"$dir/plot.gp" <<PLOT
set terminal sixelgd size $width,$height
set style fill solid
set boxwidth 0.6 relative
set title "Monthly High Temp"
set xlabel "Day of Month"
set ylabel "High Temp"
set xrange [0.5:31.5]
set xtics 1,1,31
plot '$dir/highs' using 1:2 with boxes notitle
PLOT
    cat >"$dir/gnuplot.sh" <<RUN
exec </dev/tty >/dev/tty
stty -echo -icanon
for round in 1 2 3 4 5; do
    printf '\033[H\033[2J'
    start=\$(date +%s%N)
    gnuplot '$dir/plot.gp'
    printf '\033[c'
    IFS= read -rs -d c _
    end=\$(date +%s%N)
    echo "\$(((end - start) / 1000))" >>'$result'
done
RUN
    XENVIRONMENT="$resources" x_xterm "${size%x*}" "${size#*x}" bash "$dir/gnuplot.sh" 2>/dev/null || true
    wait_xterm
    [ -s "$result" ] || { echo "no gnuplot result at $size" >&2; exit 1; }
    bytes=$(gnuplot "$dir/plot.gp" | wc -c)
    cat >"$dir/digits.gp" <<'DIGITS'
set terminal sixelgd size 300,100
unset border
unset tics
unset key
set xrange [0:1]
set yrange [0:1]
set label "0123456789" at screen 0.1, screen 0.5
plot 2 notitle
DIGITS
    gnuplot "$dir/digits.gp" >"$dir/digits.six"
    sixel2png -i "$dir/digits.six" -o "$dir/digits.png"
    digits=$(convert "$dir/digits.png" -colorspace gray -threshold 50% -trim -format %h info:)
    sort -n "$result" | awk -v b="$bytes" -v d="$digits" '{t[NR] = $1} END {printf "%10d %10.1f %8s\n", b, t[int((NR + 1) / 2)] / 1000, d}'
}

row() { printf '%-8s %-38s %s\n' "$1" "$2" "$3"; }
ratios() {  # ours and gnuplot's "bytes ms figures"
    awk -v a="$1" -v b="$2" 'BEGIN {
        split(a, x, " "); split(b, y, " ")
        printf "%10.2f %10.2f %8s\n", x[1] / y[1], x[2] / y[2], x[3] "/" y[3]
    }'
}
printf '%-8s %-38s %10s %10s %8s\n' size chart bytes ms figures
for size in 80x25 200x60; do
    row "$size" "cells (block characters)" "$(measure "$size" cells "$dir/vt340")"
    ours=$(measure "$size" pixels "$dir/vt340")
    read -r width height _ <"$dir/picture"
    row "$size" "pixels (xterm's own size limit)" "$ours"
    theirs=$(gnuplot_measure "$size" "$width" "$height" "$dir/vt340")
    row "$size" "gnuplot sixelgd, ${width}x$height" "$theirs"
    row "$size" "pixels / gnuplot" "$(ratios "$ours" "$theirs")"
    row "$size" "pixels (limit raised to 2000x2000)" "$(measure "$size" pixels "$dir/vt340-large")"
done
