#!/usr/bin/env bash
# A chart as a picture of pixels in an xterm that shows sixel graphics (started as a VT340) on a
# virtual X server, read from screenshots: the columns in their colour where the chart's layout
# puts them, drawn again when the window grows, nothing of the picture left once a key has
# brought the chart menu back, and the chart in cells when the environment says so.
set -euo pipefail
prog=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../support/xterm_helpers.bash"
need Xvfb xterm xdotool xwd convert compare
dir=$(mktemp -d)
on_exit 'rm -rf "$dir"'

fail() {
    echo "FAIL: $*" >&2
    [ -z "${CHART_SHOTS:-}" ] || convert "xwd:$dir/shot.xwd" "$CHART_SHOTS-fail.png" 2>/dev/null || true
    exit 1
}

source "$(dirname "$(realpath "$0")")/chart_month.bash"
chart_month "$dir/dec"
[ "$(wc -c <"$dir/dec")" = 4866 ] || fail "the month file is not 4866 bytes"
printf '*decTerminalID: vt340\n' >"$dir/resources"
printf 'cd "%s"\nexec "%s"\n' "$dir" "$prog" >"$dir/run.sh"
printf 'cd "%s"\nNIMBOLARIUM_CHARTS=cells exec "%s"\n' "$dir" "$prog" >"$dir/run-cells.sh"

x_start 800 500
XENVIRONMENT="$dir/resources" x_xterm 80 25 bash "$dir/run.sh"

shot=$dir/shot.xwd
wait_shot() {
    local what=$1
    shift
    x_wait_shot "$shot" "$@" || fail "timed out waiting for $what"
}
# The columns' colour (light cyan, palette index 3 of the chart) as xterm shows the picture's
# colour register, and the chart menu's blue.
cyan=84,255,255
blue=0,0,238
menu_shown() { at_least "$(x_share "$1" 255,255,255)" 0.8; }
chart_shown() { at_least "$(x_share "$1" "$cyan")" 0.01; }
chart_menu_shown() { at_least "$(x_share "$1" "$blue")" 0.8 && ! at_least "$(x_share "$1" "$cyan")" 0.000001; }
# Pixels of the column x in the colour, from the top.
column() { convert "xwd:$shot" -crop "1x$(convert "xwd:$shot" -format %h info:)+$1+0" txt:- | grep -c "($2" || true; }
lit() { convert "xwd:$shot" -crop "1x1+$1+$2" -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:; }

# Drawn whole: the same a moment later.
settled() {
    sleep 0.5
    x_shot "$dir/again.xwd"
    [ "$(x_changed "$1" "$dir/again.xwd")" = 0 ]
}
# Load the month (B, A, its name, a key after the message), back (I), chart menu (F), highs (A).
show_highs() {
    local key
    for key in B A d e c Return space I F A; do
        x_key "$key"
        sleep 0.2
    done
}

wait_shot "the main menu" menu_shown
# The terminal's answer to the start-up request ("...;4c") is no key: a "c" would open the
# utilities menu.
sleep 1.5
x_shot "$shot"
menu_shown "$shot" || fail "the main menu went away by itself"
show_highs
wait_shot "the chart" chart_shown
wait_shot "the chart drawn whole" settled
[ -z "${CHART_SHOTS:-}" ] || convert "xwd:$shot" "$CHART_SHOTS-chart.png"
# Planned in the picture's own pixels, its text in a console font a quarter taller than xterm's
# 13-pixel cells (10 x 18): the window's 480 x 325 less the two bands xterm leaves out at the
# bottom make 480 x 318, which holds ticks -20 to 60 every 20, 57 pixels apart, the zero line under
# row 206, and 31 slots of 13 pixels from x 63, each column 9 pixels wide 2 pixels into its slot:
# day k's column is x 65 + 13 (k - 1) to 73 + 13 (k - 1), and 20 degrees are 57 pixels.
for k in $(seq 1 31); do
    x=$((69 + 13 * (k - 1)))
    v=$(high "$k")
    n=$(column "$x" "$cyan")
    want=$(((v < 0 ? -v : v) * 57 / 20))
    ((n >= want - 2 && n <= want + 2)) || fail "day $k: $n pixels of the column's colour at x $x, not about $want"
    gap=$(column $((x - 6)) "$cyan")
    ((gap == 0)) || fail "day $k: the column's colour in the gap before it"
    if ((v > 0)); then
        [ "$(lit "$x" 206)" = "$cyan" ] || fail "day $k does not rise from the zero line"
    else
        [ "$(lit "$x" 207)" = "$cyan" ] && [ "$(lit "$x" 206)" != "$cyan" ] || fail "day $k does not hang below the zero line"
    fi
done

# A larger window: the picture is drawn again to fill it.
xdotool windowsize "$X_WIN" 720 390
wide() { [ "$(convert "xwd:$1" -format %w info:)" = 720 ] && at_least "$(convert "xwd:$1" -crop 240x390+480+0 -fill black +opaque "rgb($cyan)" -fill white -opaque "rgb($cyan)" -format '%[fx:mean]' info:)" 0.02; }
wait_shot "the chart at 120 x 30" wide
# Drawn whole, with the labels' row under the columns.
wait_shot "the chart at 120 x 30 drawn whole" settled
at_least "$(convert "xwd:$shot" -crop 720x40+0+320 -fill black +opaque white -fill white -opaque white -format '%[fx:mean]' info:)" 0.005 ||
    fail "no labels under the columns at 120 x 30"
[ -z "${CHART_SHOTS:-}" ] || convert "xwd:$shot" "$CHART_SHOTS-wide.png"

x_key x
wait_shot "the chart menu without the picture" chart_menu_shown
[ -z "${CHART_SHOTS:-}" ] || convert "xwd:$shot" "$CHART_SHOTS-menu.png"

# Told to, the program draws the chart in cells on this terminal too: the terminal's own cyan
# (palette entry 14) and nothing in the picture's.
kill "$X_XTERM" 2>/dev/null || true
XENVIRONMENT="$dir/resources" x_xterm 80 25 bash "$dir/run-cells.sh"
wait_shot "the main menu" menu_shown
show_highs
cells_shown() { at_least "$(x_share "$1" 0,255,255)" 0.01 && ! at_least "$(x_share "$1" "$cyan")" 0.000001; }
wait_shot "the chart in cells" cells_shown
[ -z "${CHART_SHOTS:-}" ] || convert "xwd:$shot" "$CHART_SHOTS-cells.png"
echo ok
