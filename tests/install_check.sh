#!/usr/bin/env bash
# `cmake --install` puts the program and its manual page in place, and the page renders cleanly.
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
test -x "$dest/usr/bin/nimbolarium" || { echo "program not installed"; exit 1; }
page="$dest/usr/share/man/man1/nimbolarium.1.gz"
test -f "$page" || { echo "manual page not installed"; exit 1; }
warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1 || true)
[ -z "$warnings" ] || { echo "manual page warnings: $warnings"; exit 1; }
for section in NAME SYNOPSIS OPTIONS COMMANDS MENUS "MONTH FILE" "SCRIPTED USE" "EXIT STATUS" TERMINALS FILES EXAMPLES; do
  zcat "$page" | grep -q "^\.SH \"*$section" || { echo "manual lacks $section"; exit 1; }
done
echo "1 passed, 0 failed"
