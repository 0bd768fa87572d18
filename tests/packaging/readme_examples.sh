#!/usr/bin/env bash
# The README's scripted-use examples run as written, in a directory holding nothing but what a
# fresh clone has (scripts/run.sh stands in for building: it starts the program built here).
set -euo pipefail
src=$(realpath "$1")
prog=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir "$work/scripts"
printf '#!/bin/sh\nexec %q "$@"\n' "$prog" >"$work/scripts/run.sh"
chmod +x "$work/scripts/run.sh"

# The indented command lines of the section.
mapfile -t examples < <(awk '/^## Scripted use/ {on = 1; next} /^## / {on = 0} on && /^    [^ ]/ {sub(/^    /, ""); print}' "$src/README.md")
((${#examples[@]} >= 3)) || fail "no examples found in the README"
for i in "${!examples[@]}"; do
    (cd "$work" && bash -o pipefail -c "${examples[$i]}" >"$work/stdout$i" 2>"$work/stderr$i") ||
        fail "example $((i + 1)) failed: ${examples[$i]}"
    [ ! -s "$work/stderr$i" ] || fail "example $((i + 1)) wrote to standard error: $(cat "$work/stderr$i")"
done
grep -qF "MASH A Key DUDE" "$work/out.txt" || fail "the first example shows no information page"
[ "$(stat -c %s "$work/december")" = 4866 ] || fail "the second example saves no month"
grep -qF "High Temperature was:              56 on 12/01/26" "$work/stdout2" || fail "the third example shows no report"
echo "PASS README examples"
