#!/usr/bin/env bash
# Every folder's includes run down the layers: the console library (platform/, platform/chart/,
# platform/vga/) includes no screen folder, no backend and no curses, and does no file I/O; the
# terminal library (platform/terminal/) includes the console library and curses; a screen folder
# includes the console library and the screen folders below it, never a backend or curses; only
# shell/main.cpp, which chooses the backend, includes the terminal library.
# Usage: check_includes.sh [source root]
set -uo pipefail
cd "${1:-.}" || exit 2

console="platform platform/chart platform/vga"
# What each folder may include with "...", besides its own files.
declare -A uses=(
  [platform]="$console" [platform/chart]="$console" [platform/vga]="$console"
  [platform/terminal]="$console"
  [weatherlog]="$console"
  [weatherlog/station]="$console weatherlog"
  [forecast]="$console weatherlog"
  [calc]="$console weatherlog"
  [charts]="$console weatherlog weatherlog/station"
  [saver]="$console"
  [site]="$console weatherlog weatherlog/station charts"
  [shell]="$console weatherlog weatherlog/station forecast calc charts saver site"
)
# Files that may include the backends as well: the entry point and the in-memory backend itself.
declare -A entry_points=([shell/main.cpp]=1 [platform/memory_backend.cpp]=1)
curses='^(ncursesw?/)?(curses|ncurses|term|termcap|unctrl|panel|menu|form|eti)\.h$'
file_io='^(fstream|filesystem|fcntl\.h|unistd\.h|poll\.h|termios\.h|dirent\.h|sys/.*)$'
backends='^(platform/terminal/.*|platform/memory_backend\.hpp)$'

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
failed=0
wrong() {
  echo "$1: includes $2: $3" >&2
  failed=1
}
while IFS= read -r file; do
  file=${file#./}
  folder=$(dirname "$file")
  if [ -z "${uses[$folder]+set}" ]; then
    echo "$file: the folder $folder has no place in the layers (add it to $0)" >&2
    failed=1
    continue
  fi
  while IFS= read -r line; do
    [[ $line =~ $include ]] || continue
    kind=${BASH_REMATCH[1]} name=${BASH_REMATCH[2]}
    if [ "$kind" = "<" ]; then
      if [[ $name =~ $curses && $folder != platform/terminal ]]; then
        wrong "$file" "<$name>" "curses belongs to the terminal library"
      elif [[ $name =~ $file_io && " $console " == *" $folder "* ]]; then
        wrong "$file" "<$name>" "the console library does no file I/O"
      fi
      continue
    fi
    target=$(dirname "$name")
    [ "$target" = "." ] && target=$folder
    if [[ $name =~ $backends ]]; then
      [ "$folder" = platform/terminal ] && [[ $name == platform/terminal/* ]] && continue
      [ -n "${entry_points[$file]+set}" ] && continue
      wrong "$file" "\"$name\"" "backends are chosen by main() alone"
    elif [ "$target" != "$folder" ] && [[ " ${uses[$folder]} " != *" $target "* ]]; then
      wrong "$file" "\"$name\"" "$folder does not use $target"
    fi
  done <"$file"
done < <(find . \( -path ./tests -o -path ./fuzz -o -path ./docs -o -path ./scripts -o -name 'build*' -o -name '.*' -a ! -name . \) -prune \
           -o -type f \( -name '*.cpp' -o -name '*.hpp' \) -print | sort)
exit $failed
