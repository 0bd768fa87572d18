#!/usr/bin/env bash
# Install what building and testing need, from the distribution's packages, when it is missing.
set -euo pipefail
need=()
for pkg in cmake g++ make pkg-config libncurses-dev googletest libgtest-dev tmux clang libclang-rt-14-dev groff-base gzip \
           zlib1g-dev console-setup-linux \
           libcli11-dev nlohmann-json3-dev libtomlplusplus-dev libsixel-dev libsixel-bin xterm xvfb xfonts-base x11-apps xdotool imagemagick lintian \
           dpkg-dev binutils gdb python3 util-linux time zsh \
           libxxhash-dev chromium python3-html5lib tidy libxml2-utils; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if ((${#need[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi
# A locale with a decimal comma, for the test that numbers are read the same in every locale, and
# a Turkish one, whose upper case of 'i' is not 'I', for the test that menu letters ignore the locale.
for loc in de_DE tr_TR; do
  if ! locale -a 2>/dev/null | grep -i "^$loc\.utf-\?8$" >/dev/null && command -v localedef >/dev/null && [ "$(id -u)" -eq 0 ]; then
    localedef -i "$loc" -f UTF-8 "$loc.UTF-8" 2>/dev/null || true
  fi
done
