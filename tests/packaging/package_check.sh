#!/usr/bin/env bash
# The Debian packages: the program stripped, its completions, copyright and changelog, a real
# description; its debug information in nimbolarium-dbgsym under the program's build ID; and no
# errors or warnings from lintian.
set -euo pipefail
build=$(realpath "$1")
src=$(realpath "$2")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack failed"; }
deb=$(ls "$out"/nimbolarium_*.deb)
dbgsym=$(ls "$out"/nimbolarium-dbgsym_*.deb)

files=$(dpkg-deb -c "$deb")
for f in usr/bin/nimbolarium usr/share/doc/nimbolarium/copyright usr/share/doc/nimbolarium/changelog.gz \
         usr/share/man/man1/nimbolarium.1.gz usr/share/bash-completion/completions/nimbolarium \
         usr/share/zsh/vendor-completions/_nimbolarium; do
    grep -q " \./$f\$" <<<"$files" || fail "the package lacks /$f"
done
dpkg-deb -x "$deb" "$out/root"
# Read whole before it is searched: a pipe that grep -q ends early fails under pipefail, and the
# condition would then pass an unstripped program.
sections=$(readelf -S -W "$out/root/usr/bin/nimbolarium")
if grep -qE '\.(symtab|debug_info)' <<<"$sections"; then fail "the packaged program is not stripped"; fi
grep -q "^License: Expat" "$out/root/usr/share/doc/nimbolarium/copyright" || fail "the copyright file names no licence"

# The debug information where debuggers look for it by the packaged program's build ID.
id=$(readelf -n "$out/root/usr/bin/nimbolarium" 2>/dev/null | sed -n 's/.*Build ID: //p')
[ -n "$id" ] || fail "the packaged program has no build ID"
dpkg-deb -x "$dbgsym" "$out/debug"
debug="$out/debug/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
[ -f "$debug" ] || fail "nimbolarium-dbgsym lacks /usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
# A debugger given the package's debug folder reads the program's source lines.
where=$(gdb -batch -nx -ex "set debug-file-directory $out/debug/usr/lib/debug" -ex "file $out/root/usr/bin/nimbolarium" \
            -ex "info line main" 2>&1)
grep -q '^Line [0-9]* of ".*shell/main\.cpp"' <<<"$where" || fail "the debugger finds no source lines: $where"
[ "$(dpkg-deb -f "$dbgsym" Depends)" = "nimbolarium (= $(dpkg-deb -f "$deb" Version))" ] ||
    fail "nimbolarium-dbgsym does not depend on this version of nimbolarium"
[ "$(printf 'G' | "$out/root/usr/bin/nimbolarium" | tail -c 15)" = "Your Choice...G" ] || fail "the packaged program does not run"

# The changelog's newest entry is this version.
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-parsechangelog -l "$src/docs/changelog" -S Version)" = "$version" ] ||
    fail "docs/changelog does not start with version $version"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 5 ] || fail "no long description"

lintian --fail-on error,warning "$deb" "$dbgsym" >"$out/lintian.log" 2>&1 ||
    { cat "$out/lintian.log"; fail "lintian reports errors or warnings"; }
echo "PASS package"
