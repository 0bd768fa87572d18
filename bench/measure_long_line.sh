#!/usr/bin/env bash
# Measures the program's peak memory when a very long line (10 MB by default) is typed at the
# month-name prompt: once from a pipe (plain output), once pasted into a terminal (a tmux pane).
#
#   bench/measure_long_line.sh [program] [megabytes]
set -euo pipefail
cd "$(dirname "$0")/.."
prog=$(realpath "${1:-build/nimbolarium}")
mb=${2:-10}
source tests/support/tmux_helpers.bash
need tmux
dir=$(mktemp -d)
on_exit 'rm -rf "$dir"'
cd "$dir"
head -c $((mb * 1000 * 1000)) /dev/zero | tr '\0' 'a' >line
{ printf 'BA'; cat line; printf '\nxIG'; } >keys

/usr/bin/time -f '%M' -o rss "$prog" <keys >/dev/null
echo "plain output: peak RSS $(cat rss) KB for a ${mb} MB line"

# In a terminal: paste the line into the prompt, then read the peak from /proc.
printf 'set -g status off\nset -g escape-time 0\n' >tmux.conf
tmux_server t "$dir/tmux.conf"
t new-session -d -s line -x 80 -y 25 "'$prog'; sleep 600"
wait_for_pane t line 'Your Choice'
pid=$(pane_program_pid t line)
t send-keys -t line B A
wait_for_pane t line 'Month to Load'
t load-buffer line
t paste-buffer -p -t line
t send-keys -t line Enter
WAIT_SECONDS=3600 WAIT_POLL=0.2 wait_for_pane t line 'File not Found'
echo "terminal: peak RSS $(awk '/VmHWM/ {print $2}' /proc/"$pid"/status) KB for a ${mb} MB line"
