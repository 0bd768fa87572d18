#!/usr/bin/env bash
# Build the fuzz targets with clang's libFuzzer and run each for a bounded time from its seed
# corpus. Any finding fails the run. FUZZ_SECONDS sets the time per target (default 60; 0 skips fuzzing).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
# 0 skips fuzzing (to libFuzzer a time of 0 would mean no limit at all).
if [ "$seconds" = 0 ]; then
  echo "== fuzzing skipped (FUZZ_SECONDS=0)"
  exit 0
fi
CXX=clang++ cmake -S . -B build-fuzz -DNIMBO_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$work/$name"
  mkdir -p "$corpus" "$work/artifacts-$name"
  cp fuzz/corpus/"${name#fuzz_}"/* "$corpus"/
  echo "== $name for ${seconds}s"
  if ! (cd "$work" && "$OLDPWD/$target" -max_total_time="$seconds" -timeout=10 -max_len=8192 \
          -artifact_prefix="$work/artifacts-$name/" "$corpus" 2>"$work/$name.log"); then
    status=1
    tail -n 40 "$work/$name.log"
    for f in "$work/artifacts-$name"/*; do [ -f "$f" ] && { echo "finding: $f"; base64 -w0 "$f"; echo; }; done
  fi
  grep -E '^Done|DONE' "$work/$name.log" | tail -n 2 || true
done
exit $status
