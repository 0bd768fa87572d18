#!/usr/bin/env bash
# A year's departures from normal as a picture of pixels in an xterm that shows sixel graphics
# (started as a VT340) on a virtual X server, read from a screenshot: of the station in
# station_normals.bash, two columns in the chart's colour, January's (+10) rising from the zero
# line twice as high as February's (-5) hangs below it; a key ends the program with status 0.
set -euo pipefail
prog=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/../support/xterm_helpers.bash"
source "$here/station_normals.bash"
need Xvfb xterm xdotool xwd convert python3
dir=$(mktemp -d)
on_exit 'rm -rf "$dir"'

station_normals "$dir/station" "$prog"
cyan=84,255,255  # the columns' colour as xterm shows the picture's colour register
x_chart_shot "$dir/shot.xwd" "$cyan" 0.005 "$dir/station" "$dir/status" "$prog" chart --kind departure 2021

x_columns "$dir/shot.xwd" "$cyan" >"$dir/columns"
python3 - "$dir/columns" "${STATION_DEPARTURES[*]}" <<'PY' || fail "the columns do not show the months' departures"
import sys
cols = [tuple(int(v) for v in line.split()) for line in open(sys.argv[1])]
want = [int(v) for v in sys.argv[2].split()]
if len(cols) != len(want):
    sys.exit(f"{len(cols)} columns, not {len(want)}: {cols}")
(x_up, top_up, bottom_up), (x_down, top_down, bottom_down) = cols
problems = []
if not bottom_up < top_down:
    problems.append(f"January ({top_up}-{bottom_up}) does not stand above February ({top_down}-{bottom_down})")
if top_down - bottom_up > 3:
    problems.append(f"no one zero line between rows {bottom_up} and {top_down}")
up, down = bottom_up - top_up + 1, bottom_down - top_down + 1
if abs(up - 2 * down) > 3:
    problems.append(f"January's column is {up} pixels, February's {down}: not +10 against -5")
if problems:
    sys.exit("\n".join(problems))
PY

x_key x
x_ended_well "$dir/status"
echo ok
