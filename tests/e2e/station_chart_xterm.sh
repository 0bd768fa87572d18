#!/usr/bin/env bash
# A year's chart of the station as a picture of pixels in an xterm that shows sixel graphics
# (started as a VT340) on a virtual X server, read from a screenshot: eleven columns in the
# chart's colour, each as high as its month's mean high against the others, a slot left empty
# for March, December hanging below the zero line; a key ends the program with status 0.
set -euo pipefail
prog=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/../support/xterm_helpers.bash"
source "$here/station_year.bash"
need Xvfb xterm xdotool xwd convert python3
dir=$(mktemp -d)
on_exit 'rm -rf "$dir"'

station_year "$dir/station" "$prog"
printf '*decTerminalID: vt340\n' >"$dir/resources"
printf 'cd "%s/station"\n"%s" chart 2026\necho $? >"%s/status"\n' "$dir" "$prog" "$dir" >"$dir/run.sh"

x_start 800 500
XENVIRONMENT="$dir/resources" x_xterm 80 25 bash "$dir/run.sh"
shot=$dir/shot.xwd
cyan=84,255,255  # the columns' colour as xterm shows the picture's colour register
chart_shown() { at_least "$(x_share "$1" "$cyan")" 0.01; }
settled() {
    sleep 0.5
    x_shot "$dir/again.xwd"
    [ "$(x_changed "$1" "$dir/again.xwd")" = 0 ]
}
x_wait_shot "$shot" chart_shown || fail "timed out waiting for the chart"
x_wait_shot "$shot" settled || fail "timed out waiting for the chart drawn whole"

# The columns: runs of pixel columns holding the chart's colour, with the top and bottom row of
# the colour in each run's middle.
size=$(convert "xwd:$shot" -format '%w %h' info:)
convert "xwd:$shot" -fill black +opaque "rgb($cyan)" -fill white -opaque "rgb($cyan)" -depth 8 gray:"$dir/mask"
python3 - "$dir/mask" $size "${STATION_HIGHS[*]}" <<'PY' || fail "the columns do not show the months' means"
import sys
data = open(sys.argv[1], "rb").read()
w, h = int(sys.argv[2]), int(sys.argv[3])
highs = [int(v) for v in sys.argv[4].split()]
lit = lambda x, y: data[y * w + x] > 127
xs = [x for x in range(w) if any(lit(x, y) for y in range(h))]
runs = []
for x in xs:
    if runs and x == runs[-1][1] + 1:
        runs[-1][1] = x
    else:
        runs.append([x, x])
problems = []
if len(runs) != len(highs):
    sys.exit(f"{len(runs)} columns, not {len(highs)}: {runs}")
cols = []
for first, last in runs:
    mid = (first + last) // 2
    ys = [y for y in range(h) if lit(mid, y)]
    cols.append((first, min(ys), max(ys)))
zero = max(bottom for (_, _, bottom), v in zip(cols, highs) if v > 0)
unit = (zero - cols[highs.index(max(highs))][1] + 1) / max(highs)  # pixels a degree
for (x, top, bottom), v in zip(cols, highs):
    height = bottom - top + 1
    if v > 0 and bottom != zero:
        problems.append(f"column at x {x} ({v}) does not rise from the zero line under row {zero}")
    if v < 0 and top <= zero:
        problems.append(f"column at x {x} ({v}) does not hang below the zero line")
    if abs(height - abs(v) * unit) > 2:
        problems.append(f"column at x {x} is {height} pixels high, not about {abs(v) * unit:.1f} ({v} degrees)")
# Slots are equal: March's is left empty between February and April.
step = cols[1][0] - cols[0][0]
if abs((cols[2][0] - cols[1][0]) - 2 * step) > 2:
    problems.append(f"no empty slot for March: columns at x {cols[1][0]} and {cols[2][0]}, slots {step} apart")
if problems:
    sys.exit("\n".join(problems))
PY

x_key x
deadline=$((SECONDS + 30))
until [ -s "$dir/status" ]; do
    ((SECONDS < deadline)) || fail "a key did not end the chart"
    sleep 0.1
done
[ "$(cat "$dir/status")" = 0 ] || fail "ended with status $(cat "$dir/status")"
echo ok
