#!/usr/bin/env bash
# Install what building and testing need, from the distribution's packages, when it is missing.
set -euo pipefail
need=()
for pkg in cmake g++ make libncurses-dev googletest libgtest-dev tmux clang libclang-rt-14-dev groff-base gzip; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if ((${#need[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi
