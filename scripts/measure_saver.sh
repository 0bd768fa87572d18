#!/usr/bin/env bash
# Measures the screen saver in tmux: palette steps per second, bytes sent per step, the CPU the
# program and the two tmux servers (the program's, and an outer one standing in for the user's
# terminal) use while it runs, and how long a key takes to bring the main menu back. Both ways
# of turning the palette are measured: palette loads (OSC 4, tmux announced by $TMUX) and
# repainting the changed cells (the same pane with $TMUX unset).
#
#   scripts/measure_saver.sh [program] [seconds]
#
# Steps are counted with a user-space probe on the palette call (perf, as root).
set -euo pipefail
cd "$(dirname "$0")/.."
prog=$(realpath "${1:-build/nimbolarium}")
secs=${2:-5}
tag="measure$$"
dir=$(mktemp -d)
conf=$(realpath tests/e2e)
hz=$(getconf CLK_TCK)

sym=$(nm "$prog" | awk '/_remapallpalette/ && !found {print $3; found = 1}')
event=probe_nimbolarium:saverstep
perf probe -q -d "$event" 2>/dev/null || true
perf probe -q -x "$prog" --add "saverstep=$sym"

cleanup() {
    tmux -L "$tag-out" kill-server 2>/dev/null || true
    tmux -L "$tag-in" kill-server 2>/dev/null || true
    perf probe -q -d "$event" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT


cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
written() { awk '/^wchar/ {print $2}' "/proc/$1/io"; }
wait_screen() {
    for _ in $(seq 400); do
        tmux -L "$tag-in" capture-pane -p -t main | grep -q -- "$1" && return 0
        sleep 0.01
    done
    echo "timed out waiting for $1" >&2
    return 1
}

printf '%-8s %-8s %10s %12s %9s %10s %10s %11s\n' size mode steps/s bytes/step prog-cpu tmux-cpu outer-cpu key-to-menu
for size in 80x25 200x60; do
    cols=${size%x*} rows=${size#*x}
    for mode in palette redraw; do
        env_prefix="LANG=C.UTF-8 LC_ALL=C.UTF-8"
        [ "$mode" = redraw ] && env_prefix="env -u TMUX $env_prefix"
        tmux -L "$tag-in" -f "$conf/saver_inner.conf" new-session -d -s main -x "$cols" -y "$rows" "$env_prefix $prog"
        tmux -L "$tag-out" -f "$conf/saver_outer.conf" new-session -d -x "$cols" -y "$rows" \
            "env -u TMUX tmux -L $tag-in attach -t main"
        wait_screen "MAIN MENU"
        tmux -L "$tag-in" send-keys -t main E
        wait_screen "▀▀▀▀"
        sleep 0.5
        pid=$(tmux -L "$tag-in" display -p -t main '#{pane_pid}')
        pid=$(pgrep -P "$pid" -f "$prog" || echo "$pid")
        tin=$(tmux -L "$tag-in" display -p '#{pid}')
        tout=$(tmux -L "$tag-out" display -p '#{pid}')

        # The probe counts in 50 ms intervals; the steps inside the sampling window are summed.
        tp=$(date +%s.%N)
        perf stat -I 50 -x, -e "$event" -p "$pid" -o "$dir/steps" -- sleep $((secs + 2)) &
        perf_pid=$!
        sleep 1
        ta=$(date +%s.%N) c0=$(cpu_ticks "$pid") i0=$(cpu_ticks "$tin") o0=$(cpu_ticks "$tout") w0=$(written "$pid")
        sleep "$secs"
        tb=$(date +%s.%N) c1=$(cpu_ticks "$pid") i1=$(cpu_ticks "$tin") o1=$(cpu_ticks "$tout") w1=$(written "$pid")
        wait "$perf_pid"
        steps=$(awk -F, -v a="$ta" -v b="$tb" -v p="$tp" '$1 + 0 > 0 && $1 + p > a && $1 + p <= b {n += $2} END {print n + 0}' "$dir/steps")
        window=$(awk -v a="$ta" -v b="$tb" 'BEGIN {print b - a}')

        t0=$(date +%s.%N)
        tmux -L "$tag-in" send-keys -t main x
        wait_screen "MAIN MENU"
        t1=$(date +%s.%N)

        awk -v s="$steps" -v w=$((w1 - w0)) -v c=$((c1 - c0)) -v i=$((i1 - i0)) -v o=$((o1 - o0)) \
            -v secs="$window" -v hz="$hz" -v t0="$t0" -v t1="$t1" -v size="$size" -v mode="$mode" 'BEGIN {
            per = s > 0 ? w / s : 0
            printf "%-8s %-8s %10.0f %12.0f %8.0f%% %9.0f%% %9.0f%% %8.0f ms\n", size, mode, s / secs, per,
                100 * c / hz / secs, 100 * i / hz / secs, 100 * o / hz / secs, 1000 * (t1 - t0)
        }'
        tmux -L "$tag-out" kill-server 2>/dev/null || true
        tmux -L "$tag-in" kill-server 2>/dev/null || true
    done
done
