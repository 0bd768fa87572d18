#!/usr/bin/env bash
# Build the program in the repository and start it in the directory this was called from, so
# that month files are read and saved there (arguments are passed on: ./scripts/run.sh list).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/deps.sh"
cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Build progress on standard error, so that a command's output stays clean to pipe. The program
# and what `cmake --install build` puts beside it (completions, manual page, changelog).
cmake --build "$repo/build" --target nimbolarium completions manpage changelog -j"$(nproc)" >&2
exec "$repo/build/nimbolarium" "$@"
