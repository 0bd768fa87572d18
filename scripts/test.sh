#!/usr/bin/env bash
# Build and run every test: once as released, once under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")
# The program once more with link-time optimisation, which sees every type across the files: a
# name given two different definitions (the one-definition rule) stops the build. Only the program
# is built, so this takes well under a minute.
cmake -S . -B build-lto -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=-flto=auto -Werror=odr" >/dev/null
cmake --build build-lto -j"$jobs" --target nimbolarium
# Fuzz each target for a bounded time (clang's libFuzzer).
FUZZ_SECONDS=${FUZZ_SECONDS:-60} ./scripts/fuzz.sh
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DNIMBO_SANITIZE=ON >/dev/null
cmake --build build-san -j"$jobs"
(cd build-san && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
