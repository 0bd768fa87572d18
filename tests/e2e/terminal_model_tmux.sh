#!/usr/bin/env bash
# The tests' terminal model shows what tmux shows, cell by cell and the cursor, for the program's
# frames (with erasing and repeating, and without colours) and the edges of those rules.
set -euo pipefail
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed" >&2; exit 1; }
prog=$(realpath "$1")
exec python3 "$(dirname "$0")/model_against_tmux.py" "$prog" "$(dirname "$prog")/tests/terminal_replay"
