#!/usr/bin/env bash
# The completion scripts the build makes: what bash's completion function offers for a table of
# command lines (commands, options, their values by each option's tag, month files in the
# directory -C names), and <Tab> typed in real bash and zsh shells in a terminal, with month
# files whose names a shell would run or read as other words.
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

# What the bash function offers for a command line typed up to the cursor (its last word being
# completed, as bash passes it: without an opening quote), sorted, on one line separated by ";".
offers() {
    HOME=$work bash -c 'source "$1"; COMP_LINE=$2 COMP_POINT=${#2} text=${2##* }; _nimbolarium nimbolarium "${text#[\"\'"'"']}" ""
             printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd";"' _ "$build/completion.bash" "$1"
}
while IFS='|' read -r line want; do
    got=$(offers "$line")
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
nimbolarium -C ~/here/weather report |january
nimbolarium -C "wea"ther report 'j|january
nimbolarium import ta|table.csv
nimbolarium import table.csv |december
nimbolarium -C w|weather
nimbolarium export -o n|notes.txt
nimbolarium import tw|two words.csv
nimbolarium report december |
nimbolarium site -o |weather
nimbolarium site --out w|weather
nimbolarium summary |
TABLE

# <Tab> in real shells, a session for each named after it (a target names its session exactly,
# =NAME:, as a bare name is looked up as a window first).
tmux_server tm
pane() { tm capture-pane -p -t "=$shell:" | sed 's/ *$//' | grep -v '^$' | tail -1; }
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
    tm send-keys -t "=$shell:" "PS1='> '; ${setup[$shell]}; clear" Enter
    typed '>'
    tm send-keys -t "=$shell:" "nimbolarium ex" Tab
    typed '> nimbolarium export'
    tm send-keys -t "=$shell:" "de" Tab
    typed '> nimbolarium export december'
    tm send-keys -t "=$shell:" C-u "nimbolarium -C weather report " Tab
    typed '> nimbolarium -C weather report january'
done

# Month files with names a shell would read as something else, in a directory whose own name would
# run a command: with a few letters typed (some inside an open quote), <Tab> completes each to the
# name itself, which `args` in front of the line then receives as its last argument; nothing runs.
odd='odd $(touch pwned-dir)'
mkdir "$work/here/$odd"
names=('$(touch pwned-a)' '`touch pwned-b`' '$HOME' '*' 'a b' 'x"y' "it's" $'nl\nx' $'esc\e[31mx' '-dash'
       '~tilde' 'back\slash' $'t\tab' 'k:v')
typed_as=("'\$(" '\`' '\$H' '\*' 'a' 'x' '"it' "\$'nl\\n" 'es' '-da' '\~' 'ba' 't' 'k:')
declare -A zsh_typed_as=([7]=nl)  # zsh completes nothing inside $'...' of its own
for name in "${names[@]}"; do cp "$work/here/december" "$work/here/$odd/$name"; done
printf '#!/bin/sh\nprintf "%%s\\0" "$@" >"%s/args.tmp" && mv "%s/args.tmp" "%s/args"\n' "$work" "$work" "$work" >"$work/bin/args"
chmod +x "$work/bin/args"
prompt() { [ "$(pane)" = ">" ]; }
shown() { tm display -p -t "=$shell:" '#{cursor_x},#{cursor_y}'; tm capture-pane -p -t "=$shell:"; }
completed() { [ "$(shown)" != "$before" ]; }  # a completion may add no more than a blank
for shell in bash zsh; do
    FAIL_CONTEXT='tm capture-pane -p -t "=$shell:"'
    tm send-keys -t "=$shell:" C-u
    wait_until "$shell's prompt" prompt
    for i in "${!names[@]}"; do
        typed=${typed_as[i]}
        [ "$shell" = zsh ] && typed=${zsh_typed_as[$i]:-$typed}
        rm -f "$work/args"
        tm send-keys -t "=$shell:" "nimbolarium -C 'odd \$(touch pwned-dir)' report "
        tm send-keys -t "=$shell:" -l -- "$typed"
        typed "$typed"
        before=$(shown)
        tm send-keys -t "=$shell:" Tab
        wait_until "$shell to complete '$typed'" completed
        tm send-keys -t "=$shell:" C-a "args " Enter
        wait_until "$shell to run the line for $(printf %q "${names[i]}")" test -e "$work/args"
        wait_until "$shell's prompt" prompt
        mapfile -d '' -t argv <"$work/args"
        [ "${argv[-1]}" = "${names[i]}" ] ||
            fail "$shell: '$typed<Tab>' completes to $(printf %q "${argv[-1]}"), not $(printf %q "${names[i]}")"
    done
done
pwned=$(find "$work" -name 'pwned*')
[ -z "$pwned" ] || fail "completion ran a command: $pwned"
echo "PASS completion"
