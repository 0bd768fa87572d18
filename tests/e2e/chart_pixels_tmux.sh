#!/usr/bin/env bash
# Told to draw charts in pixels, the program sends the chart as sixel graphics even inside tmux,
# which would otherwise get block characters: the bytes it writes decode (by the sixel library's
# own decoder) to the chart at the pane's size in pixels, its columns where the layout in cells
# puts them.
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
((width % 80 == 0 && height > 300)) || fail "a picture of $width x $height for 80 x 25 cells"
# The layout in cells at 80 x 25 (two rows a step of 10 from -10 to 90, zero on the lower edge of
# row 19, day k's column in cell 12 + 2 (k - 1)), in cells of width / 80 by height / 25 pixels.
cw=$((width / 80)) ch=$((height / 25))
column() { convert "$work/chart.png" -crop "1x$height+$1+0" txt:- | grep -c "(84,255,255\|(85,255,255" || true; }
for k in 1 2 3 17 31; do
    v=$(high "$k")
    n=$(column $(((12 + 2 * (k - 1)) * cw + cw / 2)))
    want=$(((v < 0 ? -v : v) * 2 * ch / 10))
    ((n >= want - 2 && n <= want + 2)) || fail "day $k: $n pixels of the columns' colour, not about $want"
    gap=$(column $(((11 + 2 * (k - 1)) * cw + cw / 2)))
    ((gap == 0)) || fail "day $k: the columns' colour in the gap before it"
done
echo ok
