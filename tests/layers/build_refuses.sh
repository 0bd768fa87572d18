#!/usr/bin/env bash
# A target built as the screen folders are cannot include a backend header or curses: building
# each probe must fail, with the layer's own message.
# Usage: build_refuses.sh build-dir
set -uo pipefail
build=$1
failed=0
probes=(
  'backend|backend headers are for the program'
  'curses|do not use curses'
)
for p in "${probes[@]}"; do
  IFS='|' read -r probe message <<<"$p"
  if out=$(cmake --build "$build" --target "nimbo_layer_probe_$probe" 2>&1); then
    echo "the $probe probe built: a screen could include it" >&2
    failed=1
  elif ! grep -qF "$message" <<<"$out"; then
    echo "the $probe probe failed for another reason:" >&2
    echo "$out" >&2
    failed=1
  fi
done
exit $failed
