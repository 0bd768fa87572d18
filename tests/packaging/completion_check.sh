#!/usr/bin/env bash
# The completion scripts the build makes: what bash's completion function offers for a table of
# command lines (commands, options, their values, month files in the directory -C names), and
# <Tab> typed in real bash and zsh shells in a terminal.
# Usage: completion_check.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/../support/tmux_helpers.bash"
work=$(mktemp -d)
on_exit 'rm -rf "$work"'

# The program on PATH by its own name, a month file, files that are not months, a directory
# holding another month.
mkdir -p "$work/bin" "$work/here/weather"
ln -s "$build/nimbolarium" "$work/bin/nimbolarium"
export PATH="$work/bin:$PATH"
cd "$work/here"
printf 'date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humidity,comment\n' >table.csv
nimbolarium import table.csv december
nimbolarium -C weather import table.csv january
printf 'notes\n' >notes.txt
: >"two words.csv"

# What the bash function offers for the words of a command line (the last one being completed),
# sorted, on one line separated by ";".
offers() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _nimbolarium
             printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd";"' _ "$build/completion.bash" "$@"
}
while IFS='|' read -r line want; do
    read -ra words <<<"$line"
    [[ $line == *" " ]] && words+=("")
    got=$(offers "${words[@]}")
    [ "$got" = "$want" ] || fail "bash: '$line<Tab>' offers '$got', not '$want'"
done <<'TABLE'
nimbolarium ex|export
nimbolarium |chart;export;import;list;merge;normals;records;report;site;summary
nimbolarium merge --from |csv;ghcn-dly;ghcnd-csv;nimbolarium
nimbolarium -|--dir;--help;--version;-C;-h
nimbolarium list --|--all;--crlf;--format;--help;--output
nimbolarium import --|--as-is;--dry-run;--force;--format;--help
nimbolarium report de|december
nimbolarium report |december
nimbolarium export --format |csv;json
nimbolarium list --format j|json
nimbolarium summary --format |csv;json;text
nimbolarium chart --kind r|rain
nimbolarium chart --kind d|departure
nimbolarium -C weather export |january
nimbolarium --dir weather report j|january
nimbolarium import ta|table.csv
nimbolarium import table.csv |december
nimbolarium -C w|weather
nimbolarium export -o n|notes.txt
nimbolarium import tw|two words.csv
nimbolarium report december |
TABLE

# <Tab> in real shells.
tmux_server tm
pane() { tm capture-pane -p -t "$shell" | sed 's/ *$//' | grep -v '^$' | tail -1; }
typed() {
    local deadline=$((SECONDS + 30))
    until [[ $(pane) == *"$1" ]]; do
        ((SECONDS < deadline)) || fail "$shell: the line is '$(pane)', not ending in '$1'"
        sleep 0.1
    done
}
mkdir "$work/zfunctions"
cp "$build/completion.zsh" "$work/zfunctions/_nimbolarium"
declare -A start=([bash]="bash --norc --noprofile -i" [zsh]="zsh -f -i")
declare -A setup=([bash]="source '$build/completion.bash'"
                  [zsh]="fpath=('$work/zfunctions' \$fpath); autoload -U compinit; compinit -u -D")
for shell in bash zsh; do
    tm new-session -d -s "$shell" -x 100 -y 10 -c "$work/here" "env PATH='$PATH' ${start[$shell]}"
    tm send-keys -t "$shell" "PS1='> '; ${setup[$shell]}; clear" Enter
    typed '>'
    tm send-keys -t "$shell" "nimbolarium ex" Tab
    typed '> nimbolarium export'
    tm send-keys -t "$shell" "de" Tab
    typed '> nimbolarium export december'
    tm send-keys -t "$shell" C-u "nimbolarium -C weather report " Tab
    typed '> nimbolarium -C weather report january'
done
echo "PASS completion"
