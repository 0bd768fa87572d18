#!/usr/bin/env bash
# Bytes written to the terminal for one chart (from the chart menu to the chart shown) and for
# coming back to the menu, at 80 x 25 and 200 x 60, in tmux with a UTF-8 locale.
# Usage: bench/chart_bytes.sh [build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target chart_bytes -j"$(nproc)" >/dev/null
driver="$build/tests/chart_bytes"

source tests/support/tmux_helpers.bash
need tmux
out=$(mktemp -d)
on_exit 'rm -rf "$out"'
tmux_server t
wait_for() {
  WAIT_SECONDS=10 wait_for_pane t bytes "$1"
  sleep 0.3  # let the rest of the frame arrive
}
# Bytes the program writes while the keys are handled, until the text appears.
measure() {
  local keys=$1 text=$2 file="$out/$RANDOM"
  t pipe-pane -o -t bytes "cat > $file"
  t send-keys -t bytes "$keys"
  wait_for "$text"
  t pipe-pane -t bytes
  sleep 0.1
  wc -c < "$file"
}

printf '%-8s %-6s %12s %12s\n' size chart "to chart" "back to menu"
for size in 80x25 200x60; do
  t new-session -d -s bytes -x "${size%x*}" -y "${size#*x}" \
    "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color $(realpath "$driver")"
  wait_for "Chart Menu"
  for key in A B; do
    to=$(measure "$key" "Day of Month")
    back=$(measure x "Your Choice...")
    printf '%-8s %-6s %12s %12s\n' "$size" "$key" "$to" "$back"
  done
  t send-keys -t bytes F
  sleep 0.3
  t kill-session -t bytes 2>/dev/null || true
done
