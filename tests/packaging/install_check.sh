#!/usr/bin/env bash
# `cmake --install` puts the program, its completions, its debug information and its manual page
# in place, and the page renders cleanly, its blocks closed.
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
test -x "$dest/usr/bin/nimbolarium" || { echo "program not installed"; exit 1; }
# Installed stripped; the debug information stays beside the build, named by the program.
sections=$(readelf -S -W "$dest/usr/bin/nimbolarium")
if grep -qE '\.(symtab|debug_info)' <<<"$sections"; then echo "installed program is not stripped"; exit 1; fi
grep -q '\.gnu_debuglink' <<<"$sections" || { echo "installed program does not name its debug file"; exit 1; }
# Each listing is read whole before it is searched: grep -q ending a pipe at the first match makes
# a listing longer than one write fail under pipefail.
debug_sections=$(readelf -S -W "$build/nimbolarium.debug" 2>/dev/null) || true
grep -q '\.debug_info' <<<"$debug_sections" || { echo "no debug information kept"; exit 1; }
id=$(readelf -n "$dest/usr/bin/nimbolarium" 2>/dev/null | sed -n 's/.*Build ID: //p')
test -f "$dest/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" || { echo "debug file not installed by build ID"; exit 1; }
for f in share/bash-completion/completions/nimbolarium share/zsh/vendor-completions/_nimbolarium; do
  test -s "$dest/usr/$f" || { echo "/usr/$f not installed"; exit 1; }
done
page="$dest/usr/share/man/man1/nimbolarium.1.gz"
test -f "$page" || { echo "manual page not installed"; exit 1; }
warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1 || true)
[ -z "$warnings" ] || { echo "manual page warnings: $warnings"; exit 1; }
# Every example and indented block is closed where it ends (an example left open swallows the
# rest of the page), and no sentence starts in lower case (the rest of a sentence mended apart).
zcat "$page" | awk '
  function bad(why) { printf "manual page line %d: %s\n", FNR, why; failed = 1 }
  /^\.(PP|TP|SH|SS|nf)/ && nf { bad("a paragraph or block inside an example") }
  /^\.nf/ { nf = 1; next }
  /^\.fi/ { nf = 0; next }
  nf { next }
  /^\.RS/ { depth++ }
  /^\.RE/ { depth-- }
  /^\.S[HS]/ { if (depth) bad("an indented block still open at a heading"); depth = 0 }
  /^[a-z]/ && prev ~ /\.$/ { bad("a sentence starting in lower case: " $0) }
  { prev = $0 }
  END { if (nf || depth) bad("a block still open at the end"); exit failed }' || exit 1
# Read whole first: grep -q ending a pipe early makes zcat fail under pipefail on a long page.
source_text=$(zcat "$page")
for section in NAME SYNOPSIS OPTIONS COMMANDS MENUS "MONTH FILE" "SCRIPTED USE" "EXIT STATUS" TERMINALS FILES EXAMPLES; do
  grep -q "^\.SH \"*$section" <<<"$source_text" || { echo "manual lacks $section"; exit 1; }
done
echo "1 passed, 0 failed"
