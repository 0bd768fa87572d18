#!/usr/bin/env bash
# Plain output: hostile text in a month stays harmless, a closed pipe ends the program quietly,
# and a save past the file-size limit fails with a message instead of killing the program.
set -euo pipefail
PROG=$(realpath "$1")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$WORK"

# A month whose comment holds a screen clear, a bell, a raw C1 introducer and a window title.
python3 - <<'PY'
import struct
slot = bytearray(152)
slot[0:9] = b"12/01/26\0"
comment = b"\x1b[2J\x07\x9b2J\x1b]0;owned\x07\xc2\x9b!\0"
slot[72:72 + len(comment)] = comment
open("hostile", "wb").write(struct.pack("<h", 1) + bytes(slot) + bytes(152 * 31))
PY
printf 'BAhostile\nxCLxxIG' | "$PROG" >out.txt 2>err.txt || fail "status $? showing the month"
[ ! -s err.txt ] || fail "standard error: $(cat err.txt)"
grep -qF 'owned' out.txt || fail "the comment is not shown"
# No control character but newline, tab, carriage return, form feed and backspace; no C1
# control, whether a raw byte or UTF-8 encoded.
python3 - <<'PY' || fail "control characters in the plain output"
import sys
text = open("out.txt", "rb").read().decode("utf-8", "surrogateescape")
bad = [c for c in text if (ord(c) < 0x20 and c not in "\n\t\r\f\b") or 0x7f <= ord(c) < 0xa0 or 0xdc80 <= ord(c) < 0xdca0]
sys.exit(1 if bad else 0)
PY

# A reader that stops reading: the program ends at once, without a word, whether the closed pipe
# kills it (the default) or not (SIGPIPE ignored by whoever started it).
for disposition in default ignored; do
    trap_cmd=""
    [ "$disposition" = ignored ] && trap_cmd="trap '' PIPE;"
    status=$(bash -c "$trap_cmd"' yes D | timeout 20 "$0" 2>err.txt | head -c 100 >/dev/null; echo ${PIPESTATUS[1]}' "$PROG")
    want=141
    [ "$disposition" = ignored ] && want=1
    [ "$status" = "$want" ] || fail "closed pipe, SIGPIPE $disposition: status $status, not $want"
    [ ! -s err.txt ] || fail "closed pipe, SIGPIPE $disposition: standard error: $(cat err.txt)"
done

# Saving a month under a file-size limit smaller than a month file.
status=0
printf 'BDmarch\nxIG' | prlimit --fsize=4000 "$PROG" >out.txt 2>err.txt || status=$?
[ "$status" = 0 ] || fail "save past the file-size limit: status $status"
grep -qF "  Can't write File march" out.txt || fail "save past the file-size limit: no message"
[ -z "$(ls -A | grep -v -e '^hostile$' -e '^out.txt$' -e '^err.txt$')" ] || fail "left behind: $(ls -A)"
echo "PASS plain output"
