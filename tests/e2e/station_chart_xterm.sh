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
cyan=84,255,255  # the columns' colour as xterm shows the picture's colour register
x_chart_shot "$dir/shot.xwd" "$cyan" 0.01 "$dir/station" "$dir/status" "$prog" chart 2026

# The columns, each with the top and bottom row of the colour in its middle.
x_columns "$dir/shot.xwd" "$cyan" >"$dir/columns"
python3 - "$dir/columns" "${STATION_HIGHS[*]}" <<'PY' || fail "the columns do not show the months' means"
import sys
cols = [tuple(int(v) for v in line.split()) for line in open(sys.argv[1])]
highs = [int(v) for v in sys.argv[2].split()]
problems = []
if len(cols) != len(highs):
    sys.exit(f"{len(cols)} columns, not {len(highs)}: {cols}")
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
x_ended_well "$dir/status"
echo ok
