#!/usr/bin/env bash
# Measures the program's peak memory when a very long line (10 MB by default) is typed at the
# month-name prompt: once from a pipe (plain output), once pasted into a terminal (a tmux pane).
#
#   scripts/measure_long_line.sh [program] [megabytes]
set -euo pipefail
cd "$(dirname "$0")/.."
prog=$(realpath "${1:-build/nimbolarium}")
mb=${2:-10}
dir=$(mktemp -d)
tag="longline$$"
cleanup() { tmux -L "$tag" kill-server 2>/dev/null || true; rm -rf "$dir"; }
trap cleanup EXIT
cd "$dir"
head -c $((mb * 1000 * 1000)) /dev/zero | tr '\0' 'a' >line
{ printf 'BA'; cat line; printf '\nxIG'; } >keys

/usr/bin/time -f '%M' -o rss "$prog" <keys >/dev/null
echo "plain output: peak RSS $(cat rss) KB for a ${mb} MB line"

# In a terminal: paste the line into the prompt, then read the peak from /proc.
printf 'set -g status off\nset -g escape-time 0\n' >tmux.conf
tmux -L "$tag" -f tmux.conf new-session -d -x 80 -y 25 "'$prog'; sleep 600"
until tmux -L "$tag" capture-pane -p | grep -q 'Your Choice'; do sleep 0.1; done
pid=$(ps -o pid= --ppid "$(tmux -L "$tag" display -p '#{pane_pid}')" | head -1 | tr -d ' ')
[ -n "$pid" ] || pid=$(tmux -L "$tag" display -p '#{pane_pid}')
tmux -L "$tag" send-keys B A
until tmux -L "$tag" capture-pane -p | grep -q 'Month to Load'; do sleep 0.1; done
tmux -L "$tag" load-buffer line
tmux -L "$tag" paste-buffer -p
tmux -L "$tag" send-keys Enter
until tmux -L "$tag" capture-pane -p | grep -q 'File not Found'; do sleep 0.2; done
echo "terminal: peak RSS $(awk '/VmHWM/ {print $2}' /proc/"$pid"/status) KB for a ${mb} MB line"
