# Helpers for running the program in a real xterm on a virtual X server of its own, and for
# reading what the window shows from screenshots. Sourced by the xterm tests and the measuring
# scripts; what they start is stopped at exit (or by x_cleanup).
#
# The window's default background is a green that the program never shows (in every colour it
# draws, green is at most red or blue), so a screenshot tells cells the program has painted from
# bare background.
X_BG='#205020'
X_BG_RGB='32,80,32'
X_FONT='-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso10646-1'  # 6 x 13 pixels a cell
X_PIDS=()
source "$(dirname "${BASH_SOURCE[0]}")/tmux_helpers.bash"
on_exit x_cleanup

x_cleanup() {
    local p
    for ((i = ${#X_PIDS[@]} - 1; i >= 0; i--)); do
        p=${X_PIDS[i]}
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    X_PIDS=()
}

# A private display (the server picks a free number and tells it on a pipe) big enough for a
# window of the given pixel size; sets DISPLAY.
x_start() {
    local width=$1 height=$2 dir
    dir=$(mktemp -d)
    mkfifo "$dir/fd"
    Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset 3>"$dir/fd" >"$dir/log" 2>&1 &
    X_PIDS+=($!)
    local number
    if ! read -r -t 30 number <"$dir/fd"; then
        cat "$dir/log" >&2
        rm -rf "$dir"
        return 1
    fi
    rm -rf "$dir"
    export DISPLAY=":$number"
}

# xterm of cols x rows cells running the command; sets X_WIN (its window) and X_XTERM (its pid),
# with the pointer on it, so that it has the keyboard.
x_xterm() {
    local cols=$1 rows=$2
    shift 2
    env -u TMUX -u TERM LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm -u8 -tn xterm-256color -fn "$X_FONT" \
        -bg "$X_BG" -fg '#d0d0d0' -geometry "${cols}x${rows}+0+0" -xrm 'XTerm*internalBorder: 0' \
        -xrm 'XTerm*borderWidth: 0' -name nimbotest -e "$@" >/dev/null 2>&1 &
    X_XTERM=$!
    X_PIDS+=("$X_XTERM")
    X_WIN=
    x_window_up() { X_WIN=$(xdotool search --pid "$X_XTERM" 2>/dev/null | head -1) && [ -n "$X_WIN" ]; }
    WAIT_SECONDS=30 WAIT_POLL=0.1 eventually x_window_up || { echo "xterm did not come up" >&2; return 1; }
    xdotool mousemove --window "$X_WIN" 5 5
}

# Press a key in the window (an X key name: E, x, G, Escape).
x_key() { xdotool key "$1"; }

# Screenshot of the window's cells as an image file.
x_shot() { xwd -id "$X_WIN" -nobdrs -silent >"$1"; }

# Share of a screenshot's pixels that have the colour "r,g,b", 0 to 1.
x_share() {
    convert "xwd:$1" -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" -format '%[fx:mean]' info:
}

# Share of pixels that differ between two screenshots.
x_changed() {
    local n total
    n=$(compare -metric AE "xwd:$1" "xwd:$2" null: 2>&1 || true)
    total=$(convert "xwd:$1" -format '%[fx:w*h]' info:)
    awk -v n="$n" -v t="$total" 'BEGIN {print n / t}'
}

# True when a is at least b (decimal numbers).
at_least() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a >= b)}'; }

# Take screenshots into the file $1 until the test ($2 and on, given the file) passes on the
# latest one; false after 30 s.
x_wait_shot() { WAIT_SECONDS=30 WAIT_POLL=0.1 eventually x_shot_passes "$@"; }
x_shot_passes() { x_shot "$1" && "${@:2}" "$1"; }

# A station chart as a sixel picture: runs the program with its arguments in the directory in an
# xterm of 80 x 25 cells started as a VT340, its exit status into the file, and waits until a
# screenshot (into shot) shows the colour "r,g,b" over at least the share given and stays still.
# x_chart_shot SHOT COLOUR SHARE DIR STATUS PROG ARGS...
x_chart_shot() {
    local shot=$1 colour=$2 share=$3 dir=$4 status=$5 work
    shift 5
    work=$(dirname "$shot")
    printf '*decTerminalID: vt340\n' >"$work/resources"
    { printf 'cd %q\n' "$dir"; printf '%q ' "$@"; printf '\necho $? >%q\n' "$status"; } >"$work/run.sh"
    x_start 800 500
    XENVIRONMENT="$work/resources" x_xterm 80 25 bash "$work/run.sh"
    shown() { at_least "$(x_share "$1" "$colour")" "$share"; }
    still() {
        sleep 0.5
        x_shot "$work/again.xwd"
        [ "$(x_changed "$1" "$work/again.xwd")" = 0 ]
    }
    x_wait_shot "$shot" shown || fail "timed out waiting for the chart"
    x_wait_shot "$shot" still || fail "timed out waiting for the chart drawn whole"
}

# The columns of the colour "r,g,b" in a screenshot, left to right: "x top bottom" for each run of
# pixel columns holding it, its top and bottom row those of the colour in the run's middle.
x_columns() {
    local shot=$1 colour=$2 size mask
    mask=$(mktemp)
    size=$(convert "xwd:$shot" -format '%w %h' info:)
    convert "xwd:$shot" -fill black +opaque "rgb($colour)" -fill white -opaque "rgb($colour)" -depth 8 gray:"$mask"
    python3 - "$mask" $size <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
w, h = int(sys.argv[2]), int(sys.argv[3])
lit = lambda x, y: data[y * w + x] > 127
runs = []
for x in (x for x in range(w) if any(lit(x, y) for y in range(h))):
    if runs and x == runs[-1][1] + 1:
        runs[-1][1] = x
    else:
        runs.append([x, x])
for first, last in runs:
    ys = [y for y in range(h) if lit((first + last) // 2, y)]
    print(first, min(ys), max(ys))
PY
    rm -f "$mask"
}

# Waits for the program's exit status in the file (a key ended it) and says whether it was 0.
x_ended_well() {
    local deadline=$((SECONDS + 30))
    until [ -s "$1" ]; do
        ((SECONDS < deadline)) || fail "a key did not end the chart"
        sleep 0.1
    done
    [ "$(cat "$1")" = 0 ] || fail "ended with status $(cat "$1")"
}
