#!/usr/bin/env bash
# Build the program and start it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target nimbolarium -j"$(nproc)" >/dev/null
exec ./build/nimbolarium "$@"
