#!/usr/bin/env bash
# Scripted use: keys and typed lines from a pipe, the screen as plain text on standard output.
set -euo pipefail
PROG=$(realpath "$1")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

status=0
printf 'DxG' | "$PROG" >"$WORK/out.txt" 2>"$WORK/err.txt" || status=$?
[ "$status" = 0 ] || fail "printf 'DxG' | nimbolarium ended with status $status"
[ ! -s "$WORK/err.txt" ] || fail "wrote to standard error: $(cat "$WORK/err.txt")"
out=$(cat "$WORK/out.txt")
grep -q $'\e' "$WORK/out.txt" && fail "escape sequences in the plain output"
# Clears: splash, menu, information page, splash, menu; each is one form feed.
[ "$(tr -cd '\f' <"$WORK/out.txt" | wc -c)" = 5 ] || fail "not five form feeds"
[[ "$out" == $'\f \n\n\n\t\t ~~~'* ]] || fail "does not start with the splash"
grep -qF "MASH A Key DUDE !!! :^}" "$WORK/out.txt" || fail "no information page"
grep -qF "Your Choice...D" "$WORK/out.txt" || fail "the key D is not echoed after the prompt"
[[ "$out" == *"Your Choice...G" ]] || fail "does not end with the echoed G"

# Input that ends without G ends the program with status 0; CR LF is one Enter.
status=0
printf 'x\r\n' | "$PROG" >"$WORK/out2.txt" || status=$?
[ "$status" = 0 ] || fail "input ending at the menu ended with status $status"
[ "$(grep -c 'MAIN MENU' "$WORK/out2.txt")" = 3 ] || fail "x and CR LF should each redraw the menu once"
echo "PASS terminal scripted"
