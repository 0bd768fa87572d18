#!/usr/bin/env bash
# The include check fails on each wrong direction and passes the right ones, on small trees.
# Usage: check_catches.sh path/to/check_includes.sh path/to/layers.txt
set -uo pipefail
check=$1
map=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# expected result | file | line it holds
cases=(
  'fail|weatherlog/a.cpp|#include "shell/shell.hpp"'
  'fail|platform/a.cpp|#include "weatherlog/month/weather.hpp"'
  'fail|platform/vga/a.cpp|#include "saver/saver.hpp"'
  'fail|charts/a.cpp|#include "platform/terminal/terminal_backend.hpp"'
  'fail|calc/a.cpp|#include "tests/support/memory_backend.hpp"'
  'fail|shell/menu.cpp|#include "platform/terminal/stream_backend.hpp"'
  'fail|forecast/a.cpp|#include <curses.h>'
  'fail|saver/a.cpp|#  include <ncursesw/ncurses.h>'
  'fail|platform/a.cpp|#include <fstream>'
  'fail|platform/chart/a.cpp|#include <unistd.h>'
  'fail|platform/terminal/a.cpp|#include "shell/shell.hpp"'
  'fail|newfolder/a.cpp|#include <string>'
  'fail|platform/core/a.hpp|#include "platform/chart/chart.hpp"'
  'fail|platform/core/a.cpp|#include "platform/console.hpp"'
  'fail|platform/a.cpp|#include "platform/vga/graphics.hpp"'
  'fail|platform/chart/a.cpp|#include "platform/vga/display.hpp"'
  'fail|platform/core/a.cpp|#include <fstream>'
  'fail|weatherlog/month/a.cpp|#include "platform/console.hpp"'
  'fail|weatherlog/month/a.cpp|#include "weatherlog/database.hpp"'
  'fail|weatherlog/station/a.cpp|#include "weatherlog/database.hpp"'
  'fail|weatherlog/month/a.cpp|#include <curses.h>'
  'fail|weatherlog/station/a.cpp|#include "platform/terminal/key_decoder.hpp"'
  'fail|site/a.cpp|#include "platform/console.hpp"'
  'fail|site/a.cpp|#include "charts/charts.hpp"'
  'fail|site/a.cpp|#include "weatherlog/database.hpp"'
  'fail|site/a.cpp|#include <curses.h>'
  'pass|site/a.cpp|#include "platform/chart/chart_style.hpp"'
  'pass|site/a.cpp|#include "weatherlog/station/summary.hpp"'
  'pass|site/a.cpp|#include <fcntl.h>'
  'pass|shell/a.cpp|#include "site/site_build.hpp"'
  'pass|weatherlog/month/a.cpp|#include <fstream>'
  'pass|platform/core/whole_file.cpp|#include <fcntl.h>'
  'fail|platform/core/whole_files.cpp|#include <fcntl.h>'
  'pass|weatherlog/station/a.cpp|#include "weatherlog/month/weather.hpp"'
  'pass|platform/chart/a.cpp|#include "platform/core/picture.hpp"'
  'pass|shell/main.cpp|#include "platform/terminal/terminal_backend.hpp"'
  'pass|forecast/a.cpp|#include "weatherlog/database.hpp"'
  'pass|platform/terminal/a.cpp|#include <curses.h>'
  'pass|platform/vga/a.cpp|#include "platform/console.hpp"'
  'pass|weatherlog/a.cpp|#include <fstream>'
  'pass|tests/a.cpp|#include <curses.h>'
)
for c in "${cases[@]}"; do
  IFS='|' read -r expect file line <<<"$c"
  rm -rf "$work/tree" && mkdir -p "$work/tree/$(dirname "$file")"
  printf '%s\n' "$line" >"$work/tree/$file"
  if bash "$check" "$work/tree" "$map" 2>/dev/null; then got=pass; else got=fail; fi
  if [ "$got" != "$expect" ]; then
    echo "expected $expect, got $got: $file with $line" >&2
    failed=1
  fi
done

# A planted cycle: two folders that include each other, and a layer list in which two libraries
# use each other, are refused; the list as it stands passes an empty tree.
rm -rf "$work/tree" && mkdir -p "$work/tree/weatherlog" "$work/tree/forecast"
echo '#include "forecast/b.hpp"' >"$work/tree/weatherlog/a.hpp"
echo '#include "weatherlog/a.hpp"' >"$work/tree/forecast/b.hpp"
if bash "$check" "$work/tree" "$map" 2>/dev/null; then
  echo "expected fail, got pass: weatherlog and forecast include each other" >&2
  failed=1
fi
rm -rf "$work/tree" && mkdir -p "$work/tree"
bash "$check" "$work/tree" "$map" || { echo "expected pass, got fail: the layer list on an empty tree" >&2; failed=1; }
# A layer list with one library's uses lengthened is refused for the reason given.
# Usage: refuses_use LIBRARY USED WHAT REASON
refuses_use() {
  sed "s/^\($1 *|.*|.*\)\$/\1 $2/" "$map" >"$work/planted.txt"
  grep -q "^$1 .* $2\$" "$work/planted.txt" || { echo "could not plant $3 in the layer list" >&2; failed=1; }
  if out=$(bash "$check" "$work/tree" "$work/planted.txt" 2>&1); then
    echo "expected fail, got pass: a layer list with $3" >&2
    failed=1
  elif ! grep -qF "$4" <<<"$out"; then
    echo "$3 in the layer list failed for another reason: $out" >&2
    failed=1
  fi
}
refuses_use weatherlog forecast "a cycle (weatherlog and forecast use each other)" \
  "weatherlog uses forecast, which does not come before it"
# Below it in the list but above it in kind: the station's data on the database screens.
refuses_use station weatherlog "an upward use (the station data on the database screens)" \
  "station (data) uses weatherlog (screen), which is above its kind"
# The site is an output over the data and the charts: neither the console nor a screen.
refuses_use site console "the site on the console" "site (output) uses console, which an output library never uses"
refuses_use site charts "the site on the chart menu" "site (output) uses charts (screen), which is above its kind"
exit $failed
