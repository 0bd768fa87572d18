#!/usr/bin/env bash
# The Debian package: the program stripped, its copyright and changelog, a real description,
# and no errors from lintian.
set -euo pipefail
build=$(realpath "$1")
src=$(realpath "$2")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack failed"; }
deb=$(ls "$out"/*.deb)

files=$(dpkg-deb -c "$deb")
for f in usr/bin/nimbolarium usr/share/doc/nimbolarium/copyright usr/share/doc/nimbolarium/changelog.gz \
         usr/share/man/man1/nimbolarium.1.gz; do
    grep -q " \./$f\$" <<<"$files" || fail "the package lacks /$f"
done
dpkg-deb -x "$deb" "$out/root"
if readelf -S -W "$out/root/usr/bin/nimbolarium" | grep -qE '\.(symtab|debug_info)'; then fail "the packaged program is not stripped"; fi
[ "$(printf 'G' | "$out/root/usr/bin/nimbolarium" | tail -c 15)" = "Your Choice...G" ] || fail "the packaged program does not run"

# The changelog's newest entry is this version.
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-parsechangelog -l "$src/docs/changelog" -S Version)" = "$version" ] ||
    fail "docs/changelog does not start with version $version"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 5 ] || fail "no long description"

lintian --fail-on error "$deb" >"$out/lintian.log" 2>&1 ||
    { cat "$out/lintian.log"; fail "lintian reports errors"; }
echo "PASS package"
