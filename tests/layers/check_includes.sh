#!/usr/bin/env bash
# Every folder's includes run down the layers that layers.txt lists: a folder includes its own
# library's folders and those of the libraries it uses, each of which comes before it in the list
# (so no two libraries use each other). Besides, by the library's kind: a platform library includes
# no backend and no curses and does no file I/O (but the core's one module that reads and replaces
# files, platform/core/whole_file.*); curses belongs to the backends; a data library or a screen
# folder includes no backend or curses; only shell/main.cpp, which chooses the backend, includes the
# terminal library. A library uses only libraries of its own kind or below it: a
# platform library or a backend uses platform libraries, a data library platform and data ones,
# an output library platform and data ones but never the console.
# Usage: check_includes.sh [source root] [layer list, default layers.txt in the source root]
set -uo pipefail
map=${2:+$(realpath "$2")}
cd "${1:-.}" || exit 2
map=${map:-layers.txt}
failed=0

declare -A folders_of uses_of uses library_of kind_of
# The kinds each kind of library may use.
declare -A may_use=([platform]=" platform " [backend]=" platform " [data]=" platform data "
                    [output]=" platform data " [screen]=" platform data output screen ")
# Libraries a kind never uses, though their kind is one it may use.
declare -A never_uses=([output]=" console ")
below=" " platform=" " backend=" "
while IFS='|' read -r library kind folders used; do
  library=${library//[[:space:]]/} kind=${kind//[[:space:]]/}
  [[ -z $library || $library == \#* ]] && continue
  case $kind in
    platform) platform+="$folders " ;;
    backend) backend+="$folders " ;;
    data | output | screen) ;;
    *) echo "$map: $library is of no kind the check knows: $kind" >&2; failed=1 ;;
  esac
  for u in $used; do
    if [[ $below != *" $u "* ]]; then
      echo "$map: $library uses $u, which does not come before it" >&2
      failed=1
    elif [[ ${may_use[$kind]:-} != *" ${kind_of[$u]} "* ]]; then
      echo "$map: $library ($kind) uses $u (${kind_of[$u]}), which is above its kind" >&2
      failed=1
    elif [[ ${never_uses[$kind]:-} == *" $u "* ]]; then
      echo "$map: $library ($kind) uses $u, which an $kind library never uses" >&2
      failed=1
    fi
  done
  kind_of[$library]=$kind
  folders_of[$library]=$folders
  uses_of[$library]=$used
  for f in $folders; do library_of[$f]=$library; done
  below+="$library "
done <"$map"
# What each folder may include with "...", besides its own files.
for f in "${!library_of[@]}"; do
  library=${library_of[$f]}
  uses[$f]=${folders_of[$library]}
  for u in ${uses_of[$library]}; do uses[$f]+=" ${folders_of[$u]:-}"; done
done
platform=" $platform " backend=" $backend "
# The one file that may include a backend besides the backends themselves: the entry point.
declare -A entry_points=([shell/main.cpp]=1)
curses='^(ncursesw?/)?(curses|ncurses|term|termcap|unctrl|panel|menu|form|eti)\.h$'
file_io='^(fstream|filesystem|fcntl\.h|unistd\.h|poll\.h|termios\.h|dirent\.h|sys/.*)$'
backends='^(platform/terminal/.*|tests/support/memory_backend\.hpp)$'
file_io_module='^platform/core/whole_file\.(hpp|cpp)$'

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
wrong() {
  echo "$1: includes $2: $3" >&2
  failed=1
}
while IFS= read -r file; do
  file=${file#./}
  folder=$(dirname "$file")
  if [ -z "${uses[$folder]+set}" ]; then
    echo "$file: the folder $folder has no place in the layers (add it to $map)" >&2
    failed=1
    continue
  fi
  while IFS= read -r line; do
    [[ $line =~ $include ]] || continue
    kind=${BASH_REMATCH[1]} name=${BASH_REMATCH[2]}
    if [ "$kind" = "<" ]; then
      if [[ $name =~ $curses && $backend != *" $folder "* ]]; then
        wrong "$file" "<$name>" "curses belongs to the backends"
      elif [[ $name =~ $file_io && $platform == *" $folder "* && ! $file =~ $file_io_module ]]; then
        wrong "$file" "<$name>" "a platform library does no file I/O"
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
done < <(find . \( -path ./tests -o -path ./bench -o -path ./fuzz -o -path ./docs -o -path ./scripts -o -name 'build*' -o -name '.*' -a ! -name . \) -prune \
           -o -type f \( -name '*.cpp' -o -name '*.hpp' \) -print | sort)
exit $failed
