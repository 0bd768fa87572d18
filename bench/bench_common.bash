# Sourced by the bench scripts that measure the program: where the repository is, the program to
# measure, a scratch directory and the peak memory of a command.
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The program in $prog, as an absolute path: the one given, or the release build's, built first.
bench_program() {
    prog=${1:-}
    if [ -z "$prog" ]; then
        cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
        cmake --build "$repo/build" --target nimbolarium -j4 >/dev/null
        prog=$repo/build/nimbolarium
    fi
    prog=$(realpath "$prog")
}

need_gnu_time() {
    [ -x /usr/bin/time ] || { echo "GNU time is needed (scripts/deps.sh installs it)" >&2; exit 1; }
}

# A scratch directory in $work, removed when the script ends; the station indexes the commands
# make are kept there too, never in the user's cache.
bench_work() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    export XDG_CACHE_HOME=$work/cache
}

need_perf() {
    command -v perf >/dev/null || { echo "perf is needed (linux-perf)" >&2; exit 1; }
}

# The head of a month's CSV, as export writes it and import reads it.
month_csv_header="date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humidity,comment"

# sqlite3, installed from the distribution's packages when it is missing.
need_sqlite3() {
    command -v sqlite3 >/dev/null && return
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get install -y -qq sqlite3 >/dev/null
}

# The command's peak memory (maximum resident set) in kB.
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

# The scratch directory of a bench beside sqlite3, made the working one, with station/ for the
# month files and csv/ for their days.
bench_beside_sqlite3() {
    need_perf
    need_sqlite3
    bench_work
    cd "$work"
    mkdir station csv
}
