#!/usr/bin/env bash
# The scripts that drive a terminal start tmux servers and X displays only through the shared
# helpers (tests/support/tmux_helpers.bash, tests/support/xterm_helpers.bash): no script keeps its own
# copy. A tmux client started inside a pane (a quoted command) is fine.
# Usage: scripts_share_helpers.sh [source root]
set -uo pipefail
cd "${1:-.}" || exit 2
failed=0
while IFS= read -r file; do
  case $file in */tmux_helpers.bash | */xterm_helpers.bash) continue ;; esac
  while IFS= read -r hit; do
    echo "$file:$hit: drives tmux or X itself; use tests/support/tmux_helpers.bash or xterm_helpers.bash" >&2
    failed=1
  done < <(awk '{ sub(/(^|[[:space:]])#.*/, "") } /tmux[[:space:]]+-L|Xvfb[[:space:]]+-/ && !/"[^"]*tmux -L/ { print FNR ": " $0 }' "$file")
done < <(find . \( -name 'build*' -o -name '.*' -a ! -name . \) -prune -o -type f \( -name '*.sh' -o -name '*.bash' \) -print | sort)
exit $failed
