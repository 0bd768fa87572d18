#!/usr/bin/env bash
# A command's start beside /bin/true's, measured side by side with perf stat (the runs interleaved
# in rounds, the best round's mean kept): `--version`, `export` of one month and sqlite3 opening a
# database, with their page faults, shared libraries and dynamic relocations; then a script that
# exports 1,000 months one command at a time, beside the same script asking sqlite3 for each month of
# a database built beforehand from the same days (the best of several runs, files in the page cache).
# A program the linker has just written starts about 0.15 ms slower than a copy of it (the page
# cache holds a freshly written file in smaller pieces, and mapping it takes more faults): give a
# copy, or the installed program, to measure what users start.
# Usage: measure_startup.sh [path/to/nimbolarium] [other/nimbolarium to compare] [runs]
set -euo pipefail
source "$(dirname "$0")/bench_common.bash"
other=${2:-}
runs=${3:-5}
bench_program "${1:-}"
[ -z "$other" ] || other=$(realpath "$other")
bench_beside_sqlite3

# 1,000 months of days (1943-01 to 2026-04), one month file each, and the same rows in sqlite3.
header=$month_csv_header
awk -v dir=csv -v header="$header" 'BEGIN {
    split("31 28 31 30 31 30 31 31 30 31 30 31", len, " ")
    all = dir "/all"
    print "month," header > all
    for (i = 0; i < 1000; i++) {
        y = 1943 + int(i / 12); m = 1 + i % 12
        n = len[m] + (m == 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))
        f = sprintf("%s/%04d-%02d", dir, y, m)
        print header > f
        for (d = 1; d <= n; d++) {
            row = sprintf("%02d/%02d/%02d,%d,%d,30.%02d,Steady,NW,%d,Cirrus,%d,0.%02d,%d,%d,day %d",
                          m, d, y % 100, 40 + (d * 7 + m * 3) % 50, 10 + (d * 5 + y) % 30, d, d % 20,
                          (d * 9) % 100, (d * 13 + m) % 60, d % 3 == 0, 40 + d, d)
            print row > f
            printf "%04d-%02d,%s\n", y, m, row > all
        }
        close(f)
    }
}'
for f in csv/[0-9]*; do "$prog" -C station import "$f" "${f##*/}"; done
sqlite3 days.db ".import --csv csv/all days" "create index by_month on days(month)"
months=$(cd station && ls)
first=${months%%$'\n'*}
# The two answer alike: as many rows, each of the same dates (sqlite3 quotes and rounds its own way).
diff <("$prog" -C station export "$first" | cut -d, -f1) \
     <(sqlite3 -csv -header days.db "select $header from days where month = '$first'" | cut -d, -f1) >/dev/null ||
    echo "warning: sqlite3's rows differ from export's" >&2

# perf stat's mean time (ms) and page faults of a command, over many runs.
stat_of() {
    perf stat -x, -e page-faults -r 200 "$@" 2>&1 >/dev/null | awk -F, -v cmd="$*" '
        /page-faults/ { faults = $1 }
        END { printf "%s", faults }' >"$work/faults"
    perf stat -r 200 "$@" 2>&1 >/dev/null | awk '/seconds time elapsed/ { printf "%.3f", $1 * 1000 }'
}
libraries() { { ldd "$1" 2>/dev/null || true; } | grep -c '=>' || true; }
relocations() {
    LD_DEBUG=statistics "$@" 2>&1 >/dev/null | awk '/final number of relocations:/ { n = $NF } END { print n + 0 }'
}

declare -A best faults
names=(true version export sqlite3)
[ -z "$other" ] || names+=(other-version other-export)
command_of() {
    case $1 in
        true) echo /bin/true ;;
        version) echo "$prog --version" ;;
        export) echo "$prog -C station export $first" ;;
        sqlite3) echo "sqlite3 days.db select\ 1" ;;
        other-version) echo "$other --version" ;;
        other-export) echo "$other -C station export $first" ;;
    esac
}
for ((round = 0; round < runs; round++)); do
    for name in "${names[@]}"; do
        read -ra cmd <<<"$(command_of "$name")"
        [ "$name" != sqlite3 ] || cmd=(sqlite3 days.db "select 1")
        ms=$(stat_of "${cmd[@]}")
        if [ -z "${best[$name]:-}" ] || awk -v a="$ms" -v b="${best[$name]}" 'BEGIN { exit !(a < b) }'; then
            best[$name]=$ms
        fi
        faults[$name]=$(cat "$work/faults")
    done
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "start-up, mean of 200 runs, best of $runs rounds run side by side:"
printf '  %-44s %9s %9s %8s %10s %12s\n' "" "ms" "x true" "faults" "libraries" "relocations"
for name in "${names[@]}"; do
    read -ra cmd <<<"$(command_of "$name")"
    [ "$name" != sqlite3 ] || cmd=(sqlite3 days.db "select 1")
    exe=$(command -v "${cmd[0]}")
    printf '  %-44s %9s %9s %8s %10s %12s\n' "$(command_of "$name" | sed "s|$repo/||; s|$first|MONTH|")" \
        "${best[$name]}" "$(ratio "${best[$name]}" "${best[true]}")" "${faults[$name]}" \
        "$(libraries "$exe")" "$(relocations "${cmd[@]}")"
done

# A script exporting every month, one command a month, beside sqlite3 answering each month.
export_all() {
    local m
    for m in $months; do "$1" -C station export "$m" >"out/$m"; done
}
sqlite_all() {
    local m
    for m in $months; do sqlite3 -csv -header days.db "select $header from days where month = '$m'" >"out/$m"; done
}
best_ms() {
    local best= start end us i
    for ((i = 0; i < runs; i++)); do
        mkdir -p out
        start=$(date +%s%N)
        "$@"
        end=$(date +%s%N)
        rm -rf out
        us=$(((end - start) / 1000))
        [ -z "$best" ] || ((us < best)) || continue
        best=$us
    done
    awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }'
}
sqlite_ms=$(best_ms sqlite_all)
export_ms=$(best_ms export_all "$prog")
echo "1,000 months exported one command each, best of $runs runs:"
echo "  sqlite3, one query a month:  $sqlite_ms ms"
echo "  export:                      $export_ms ms ($(ratio "$export_ms" "$sqlite_ms") x sqlite3)"
if [ -n "$other" ]; then
    other_ms=$(best_ms export_all "$other")
    echo "  export (${other#$repo/}): $other_ms ms ($(ratio "$other_ms" "$sqlite_ms") x sqlite3)"
fi
