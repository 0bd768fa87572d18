#!/usr/bin/env bash
# A command starts like a small tool: the program loads no shared library but the C library's,
# terminfo and zlib (the C++ runtime and the other libraries it uses are linked in).
set -euo pipefail
program=$1
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
others=$(grep -v -x -E 'libc\.so\.6|libm\.so\.6|libtinfo\.so\.6|libz\.so\.1|ld-linux-x86-64\.so\.2' <<<"$needed" || true)
[ -z "$others" ] || { echo "the program loads more shared libraries at start:" $others; exit 1; }
echo ok
