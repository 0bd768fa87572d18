#!/usr/bin/env bash
# Told to draw charts in pixels, the program sends the chart as sixel graphics even inside tmux,
# which would otherwise get block characters: the bytes it writes decode (by the sixel library's
# own decoder) to the chart at the pane's size in pixels, its columns where the layout in the
# picture's pixels puts them.
set -euo pipefail
prog=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../support/tmux_helpers.bash"
need tmux sixel2png convert perl
work=$(mktemp -d)
on_exit 'rm -rf "$work"'
tmux_server t
FAIL_CONTEXT='t capture-pane -p -t chart'
shows() { pane_shows t chart "$1"; }

source "$(dirname "$(realpath "$0")")/chart_month.bash"
chart_month "$work/dec"

cd "$work"
t new-session -d -s chart -x 80 -y 25 "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color NIMBOLARIUM_CHARTS=pixels $prog"
wait_until "the main menu" shows "MAIN MENU"
t send-keys -t chart B A dec Enter Space I F
wait_until "the chart menu" shows "Chart Menu"
t pipe-pane -o -t chart "cat > '$work/out'"
t send-keys -t chart A
has_picture() { perl -0777 -ne 'exit(/\eP[^\e]*q.*?\e\\/s ? 0 : 1)' "$work/out"; }
wait_until "the picture" has_picture
t send-keys -t chart x
wait_until "the chart menu again" shows "Your Choice..."
sleep 0.3
t pipe-pane -t chart

perl -0777 -ne 'print $1 if /(\eP[^\e]*q.*?\e\\)/s' "$work/out" >"$work/chart.six"
sixel2png -i "$work/chart.six" -o "$work/chart.png" || fail "the picture does not decode"
read -r width height < <(convert "$work/chart.png" -format '%w %h\n' info:)
((width == 1280 && height == 792)) || fail "a picture of $width x $height for 80 x 25 cells"
# tmux gives a pane that no client shows cells of 16 x 32 pixels: the picture is 1280 x 800 less
# the bands a terminal leaves out at the bottom, its text 20 pixels tall (10 x 20, the cells' 32
# taken as 16, a quarter more). Planned in its own pixels: ticks -10 to 55 every 5, 54 pixels
# apart, the zero line under row 643, and 31 slots of 39 pixels from x 60, each column 26 pixels
# wide 7 pixels into its slot, the day numbers on one row.
column() { convert "$work/chart.png" -crop "1x$height+$1+0" txt:- | grep -c "(84,255,255\|(85,255,255" || true; }
for k in 1 2 3 17 31; do
    v=$(high "$k")
    n=$(column $((80 + 39 * (k - 1))))
    want=$(((v < 0 ? -v : v) * 54 / 5))
    ((n >= want - 2 && n <= want + 2)) || fail "day $k: $n pixels of the columns' colour, not about $want"
    gap=$(column $((63 + 39 * (k - 1))))
    ((gap == 0)) || fail "day $k: the columns' colour in the gap before it"
done
echo ok
