#!/usr/bin/env bash
# Measures the screen saver in tmux and in xterm at 80x25, 200x60 and 400x120: palette steps per
# second, bytes sent per step, the CPU the program and the terminal use while it runs, and how
# long a key takes to bring the main menu back. Both ways of turning the palette are measured:
# palette loads, and repainting the changed cells (the redraw fallback); and beside them a bare
# pacer (bench/palette_pacer.cpp, built next to the program) sending the same 256 entries
# at 70 Hz in one sequence and nothing else, the least such an animation costs; and the same pacer
# over a window of upper-half blocks of two colours a cell, both changing from each cell to the
# next (halves). In tmux, repaint/step is what the program's tmux server sends its client a step:
# tmux repaints the whole pane after each palette change, in RGB, one colour change at a time.
#
#   bench/measure_saver.sh [program] [seconds] [terminals] [sizes] [modes]
#   e.g. bench/measure_saver.sh build/nimbolarium 5 "tmux xterm" "80x25 200x60 400x120" "palette redraw pacer halves"
#
# tmux: the program's server (term-cpu), and an outer tmux attached to it standing in for the
# user's terminal (display-cpu; tmux shows a pane's palette only to a client); palette loads are
# OSC 4 ($TMUX set), the fallback runs with $TMUX unset. The key goes in with send-keys and the
# time is taken until the pane shows the menu.
# xterm: on a private virtual X server (display-cpu); palette loads through the terminal
# description's colour changing, the fallback under a copy of xterm-256color without it. The key
# is pressed through XTest and the time taken until the window's top and bottom rows show the
# menu's white (bench/x_key_latency.py).
# key-to-menu is the median and the largest of $tries presses (default 3), each after a new start
# of the saver.
#
# Steps are counted with a user-space probe on the palette call (perf, as root).
set -euo pipefail
cd "$(dirname "$0")/.."
prog=$(realpath "${1:-build/nimbolarium}")
secs=${2:-5}
terminals=${3:-tmux xterm}
sizes=${4:-80x25 200x60 400x120}
modes=${5:-palette redraw pacer halves}
tries=${tries:-3}
dir=$(mktemp -d)
conf=$(realpath tests/support)
source tests/support/xterm_helpers.bash
on_exit 'rm -rf "$dir"'
tmux_server inner "$conf/saver_inner.conf"
tmux_server outer "$conf/saver_outer.conf"

sym=$(nm "$prog" | awk '/_remapallpalette/ && !found {print $3; found = 1}')
event=probe_nimbolarium:saverstep
perf probe -q -d "$event" 2>/dev/null || true
perf probe -q -x "$prog" --add "saverstep=$sym"
pacer=$(dirname "$prog")/tests/palette_pacer
pacer_event=probe_palette_pacer:pacerstep
if [[ " $modes " == *" pacer "* || " $modes " == *" halves "* ]]; then
    cmake --build "$(dirname "$prog")" --target palette_pacer >/dev/null
    perf probe -q -d "$pacer_event" 2>/dev/null || true
    perf probe -q -x "$pacer" --add "pacerstep=pacer_step"
fi

stop_terminals() {
    outer kill-server 2>/dev/null || true
    inner kill-server 2>/dev/null || true
    x_cleanup
    # The next run's servers take the same names: let these go first.
    while inner ls >/dev/null 2>&1 || outer ls >/dev/null 2>&1; do sleep 0.1; done
    sleep 0.2
}
on_exit 'perf probe -q -d "$event" 2>/dev/null'
on_exit 'perf probe -q -d "$pacer_event" 2>/dev/null'

# xterm-256color without the capabilities that change colours: the program repaints instead.
mkdir -p "$dir/terminfo"
infocmp -x xterm-256color | sed -e 's/\bccc, //; s/\binitc=[^,]*, //; s/\boc=[^,]*, //' >"$dir/plain.src"
tic -x -o "$dir/terminfo" "$dir/plain.src" 2>/dev/null

# CPU time in nanoseconds, from the scheduler's count (finer than the clock ticks of /proc/PID/stat).
cpu_ns() {
    local n=0 p
    for p in "$@"; do n=$((n + $(awk '{print $1}' "/proc/$p/schedstat"))); done
    echo "$n"
}
written() { awk '/^wchar/ {print $2}' "/proc/$1/io"; }
wait_tmux() {
    WAIT_SECONDS=10 WAIT_POLL=0.002 eventually pane_shows inner main "$1" || { echo "timed out waiting for $1" >&2; return 1; }
}
# The window's top row all white: the main menu (or its notice) is up.
white() { at_least "$(x_share "$1" 255,255,255)" 0.8; }
wait_white() {
    WAIT_SECONDS=30 eventually x_shot_passes "$dir/shot" white || { echo "timed out waiting for the menu" >&2; return 1; }
}

# Starts the program in the terminal; sets pid (the program), term_pid and display_pid.
start_tmux() {
    local cols=$1 rows=$2 mode=$3 env_prefix="LANG=C.UTF-8 LC_ALL=C.UTF-8"
    [ "$mode" = redraw ] && env_prefix="env -u TMUX $env_prefix"
    local run=$prog
    [ "$mode" = pacer ] && run=$pacer
    [ "$mode" = halves ] && run="$pacer halves"
    inner new-session -d -s main -x "$cols" -y "$rows" "$env_prefix $run"
    outer new-session -d -x "$cols" -y "$rows" "env -u TMUX tmux -L ${TMUX_SOCKET[inner]} attach -t main"
    if [[ $mode == pacer || $mode == halves ]]; then sleep 1; else wait_tmux "MAIN MENU"; fi
    pid=$(inner display -p -t main '#{pane_pid}')
    term_pid=$(inner display -p '#{pid}')
    display_pid=$(outer display -p '#{pid}')
}
start_xterm() {
    local cols=$1 rows=$2 mode=$3
    x_start $((cols * 6 + 100)) $((rows * 13 + 100))
    local xserver=${X_PIDS[-1]}
    if [ "$mode" = redraw ]; then
        TERMINFO="$dir/terminfo" x_xterm "$cols" "$rows" "$prog"
    elif [ "$mode" = pacer ]; then
        x_xterm "$cols" "$rows" "$pacer" xterm
    elif [ "$mode" = halves ]; then
        x_xterm "$cols" "$rows" "$pacer" xterm halves
    else
        x_xterm "$cols" "$rows" "$prog"
    fi
    if [[ $mode == pacer || $mode == halves ]]; then sleep 1; else wait_white; fi
    pid=$(pgrep -P "$X_XTERM" | head -1)
    term_pid=$X_XTERM
    display_pid=$xserver
}
press() {
    if [ "$1" = tmux ]; then inner send-keys -t main "$2"; else x_key "$2"; fi
}

# One key press ending the saver: milliseconds until the menu shows.
key_to_menu() {
    if [ "$1" = tmux ]; then
        local k0 k1
        k0=$(date +%s.%N)
        press tmux x
        wait_tmux "MAIN MENU"
        k1=$(date +%s.%N)
        awk -v a="$k0" -v b="$k1" 'BEGIN {printf "%.0f\n", 1000 * (b - a)}'
    else
        python3 bench/x_key_latency.py "$X_WIN" x ffffff
    fi
}

printf '%-6s %-8s %-8s %8s %11s %9s %9s %12s %14s %14s\n' term size mode steps/s bytes/step prog-cpu term-cpu display-cpu repaint/step key-to-menu
for term in $terminals; do
    for size in $sizes; do
        cols=${size%x*} rows=${size#*x}
        for mode in $modes; do
            "start_$term" "$cols" "$rows" "$mode"
            probe=$event
            if [[ $mode == pacer || $mode == halves ]]; then
                probe=$pacer_event
            else
                press "$term" E
                sleep 7.5  # the notice's six seconds, then the saver runs
            fi
            tp=$(date +%s.%N)
            perf stat -I 50 -x, -e "$probe" -p "$pid" -o "$dir/steps" -- sleep $((secs + 2)) &
            perf_pid=$!
            sleep 1
            # shellcheck disable=SC2086
            ta=$(date +%s.%N) c0=$(cpu_ns "$pid") t0=$(cpu_ns "$term_pid") d0=$(cpu_ns "$display_pid") w0=$(written "$pid")
            r0=$([ "$term" = tmux ] && written "$term_pid" || echo 0)
            sleep "$secs"
            tb=$(date +%s.%N) c1=$(cpu_ns "$pid") t1=$(cpu_ns "$term_pid") d1=$(cpu_ns "$display_pid") w1=$(written "$pid")
            r1=$([ "$term" = tmux ] && written "$term_pid" || echo 0)
            wait "$perf_pid"
            steps=$(awk -F, -v a="$ta" -v b="$tb" -v p="$tp" '$1 + 0 > 0 && $1 + p > a && $1 + p <= b {n += $2} END {print n + 0}' "$dir/steps")
            window=$(awk -v a="$ta" -v b="$tb" 'BEGIN {print b - a}')

            if [[ $mode == pacer || $mode == halves ]]; then
                latency=-
            else
                lat=$(key_to_menu "$term")
                for ((try = 1; try < tries; try++)); do
                    press "$term" E
                    sleep 7.5
                    lat+=" $(key_to_menu "$term")"
                done
                latency=$(tr ' ' '\n' <<<"$lat" | sort -n | awk '{v[NR] = $1} END {printf "%d (max %d)", v[int((NR + 1) / 2)], v[NR]}')
            fi
            awk -v s="$steps" -v w=$((w1 - w0)) -v r=$((r1 - r0)) -v c=$((c1 - c0)) -v t=$((t1 - t0)) -v d=$((d1 - d0)) -v secs="$window" \
                -v lat="$latency" -v term="$term" -v size="$size" -v mode="$mode" 'BEGIN {
                per = s > 0 ? w / s : 0
                repaint = r > 0 && s > 0 ? sprintf("%.0f", r / s) : "-"
                printf "%-6s %-8s %-8s %8.1f %11.0f %8.2f%% %8.1f%% %11.1f%% %14s %14s ms\n", term, size, mode, s / secs, per,
                    100 * c / 1e9 / secs, 100 * t / 1e9 / secs, 100 * d / 1e9 / secs, repaint, lat
            }'
            stop_terminals
        done
    done
done
