#!/usr/bin/env bash
# Probes the build must refuse: building each target must fail with its message; a target given
# without a message must build (it shows that the probes around it fail for their own lines).
# By default the layer probes: a target built as the screen folders are cannot include a backend
# header or curses.
# Usage: build_refuses.sh build-dir [TARGET|MESSAGE ...]
set -uo pipefail
build=$1
shift
failed=0
probes=("$@")
((${#probes[@]})) || probes=(
  'nimbo_layer_probe_backend|backend headers are for the program'
  'nimbo_layer_probe_curses|do not use curses'
)
for p in "${probes[@]}"; do
  IFS='|' read -r target message <<<"$p"
  out=$(cmake --build "$build" --target "$target" 2>&1)
  built=$?
  if [ -z "$message" ]; then
    [ $built = 0 ] || { echo "$target does not build:" >&2; echo "$out" >&2; failed=1; }
  elif [ $built = 0 ]; then
    echo "$target built: the build does not refuse it" >&2
    failed=1
  elif ! grep -qF "$message" <<<"$out"; then
    echo "$target failed for another reason:" >&2
    echo "$out" >&2
    failed=1
  fi
done
exit $failed
