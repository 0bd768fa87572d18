#!/usr/bin/env bash
# The README's examples of starting the program, merging, summaries, the site and scripted use run
# as written, in a home directory holding nothing but what a fresh clone has and the daily file the
# merge example names (scripts/run.sh and nimbolarium stand for building and installing: both
# start the program built here).
set -euo pipefail
src=$(realpath "$1")
prog=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir "$work/scripts" "$work/bin"
printf '#!/bin/sh\nexec %q "$@"\n' "$prog" >"$work/scripts/run.sh"
cp "$work/scripts/run.sh" "$work/bin/nimbolarium"
chmod +x "$work/scripts/run.sh" "$work/bin/nimbolarium"
# A station's daily file of November and December 2026 (the last of November's 31 slots missing).
awk 'BEGIN {
    split("TMAX TMIN PRCP", element, " ")
    for (m = 11; m <= 12; m++)
        for (e = 1; e <= 3; e++) {
            printf "USC00012345%04d%02d%s", 2026, m, element[e]
            for (d = 1; d <= 31; d++) {
                v = m == 11 && d == 31 ? -9999 : e == 1 ? 50 + d * 3 : e == 2 ? -20 + d : d % 4 * 13
                printf "%5d   ", v
            }
            printf "\n"
        }
}' >"$work/USC00012345.dly"

# The indented command lines of those sections; a chart needs a terminal, which its own tests give.
mapfile -t examples < <(awk '
    /^## / { on = /^## (Start the program|Bring years of data in|Summaries, records and charts|The station.s web site|Scripted use)$/; next }
    on && /^    [^ ]/ && !/ chart / { sub(/^    /, ""); print }' "$src/README.md")
((${#examples[@]} >= 8)) || fail "the README's examples not found"
for i in "${!examples[@]}"; do
    (cd "$work" && HOME=$work PATH="$work/bin:$PATH" bash -o pipefail -c "${examples[$i]}" </dev/null \
        >"$work/stdout$i" 2>"$work/stderr$i") || fail "example $((i + 1)) failed: ${examples[$i]}"
    [ ! -s "$work/stderr$i" ] || fail "example $((i + 1)) wrote to standard error: $(cat "$work/stderr$i")"
done
# The standard output of the first example holding TEXT.
output_of() {
    for i in "${!examples[@]}"; do
        [[ ${examples[$i]} == *"$1"* ]] && { cat "$work/stdout$i"; return; }
    done
    fail "no example holds $1"
}
grep -qF "MASH A Key DUDE" "$work/out.txt" || fail "the information page example shows no information page"
[ "$(stat -c %s "$work/december")" = 4866 ] || fail "the day's example saves no month"
grep -qF "High Temperature was:              56 on 12/01/26" <<<"$(output_of "BAdecember")" ||
    fail "the report example shows no report"
for m in 2026-11 2026-12; do
    [ "$(stat -c %s "$work/weather/$m" 2>/dev/null)" = 4866 ] || fail "the merge example makes no month file $m"
done
grep -qF "61 days into 2 months (2 new, 0 changed)" <<<"$(output_of " merge ")" || fail "the merge example says no count"
grep -qE "^NOV +49\.4 +31\.2" <<<"$(output_of "summary 2026 ")" || fail "the summary example shows no November"
grep -qF "CLIMATOLOGICAL RECORDS" <<<"$(output_of " records")" || fail "the records example shows no records"
for page in index.html records.html 2026/index.html; do
    [ -s "$work/public_html/weather/$page" ] || fail "the site example makes no $page"
done
echo "PASS README examples"
