#!/usr/bin/env bash
# The screen saver in a real xterm on a virtual X server, read from screenshots: the fan covers
# the window, its colours turn, a key brings the main menu back within a second, and after G the
# terminal's palette is its own again; in a small window and in a large one, where xterm takes
# longest to show each palette.
set -euo pipefail
prog=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/../support/xterm_helpers.bash"
need Xvfb xterm xdotool xwd convert compare
dir=$(mktemp -d)
on_exit 'rm -rf "$dir"'

fail() {
    echo "FAIL ($size): $*" >&2
    exit 1
}

# After the program, a card of palette entries whose default colours the saver's colours never
# match: one full line each, in the terminal's own colours once the palette is back.
card_entries=(2 34 46 51 226)
card_rgb=(0,205,0 0,175,0 0,255,0 0,255,255 255,255,0)
card=""
for n in "${card_entries[@]}"; do card+="\\033[48;5;${n}m\\033[K\\n"; done
cat >"$dir/run.sh" <<END
"$prog"
printf '\\033[H\\033[2J$card\\033[0m'
exec sleep 600
END

# Poll screenshots until the test on the latest one passes; fail after 30 s.
shot=$dir/shot.xwd
wait_shot() {
    local what=$1
    shift
    local deadline=$((SECONDS + 30))
    until x_shot "$shot" && "$@" "$shot"; do
        ((SECONDS < deadline)) || fail "timed out waiting for $what"
        sleep 0.05
    done
}
menu_shown() { at_least "$(x_share "$1" 255,255,255)" 0.8; }  # the main menu's white background
fan_started() { ! at_least "$(x_share "$1" 255,255,255)" 0.5; }
card_shown() { at_least "$(x_share "$1" "${card_rgb[0]}")" "$(awk -v r="$rows" 'BEGIN {print 0.5 / r}')"; }

for size in 80x25 200x60; do
    cols=${size%x*} rows=${size#*x}
    x_start $((cols * 6 + 40)) $((rows * 13 + 40))
    x_xterm "$cols" "$rows" bash "$dir/run.sh"

    wait_shot "the main menu" menu_shown
    x_key E
    wait_shot "the fan" fan_started
    # xterm shows a palette change by clearing the window to its background and drawing every
    # cell again, so a screenshot taken during that shows part of the window bare; how many do
    # depends on how much of the processor xterm gets. Six of at most forty screenshots must
    # show the fan over the whole window; a terminal that has fallen behind the steps is
    # repainting in nearly every one.
    sleep 1
    whole=()
    bares=""
    for ((i = 0; ${#whole[@]} < 6; i++)); do
        ((i < 40)) || fail "${#whole[@]} of $i screenshots show the fan over the whole window; bare:$bares"
        x_shot "$dir/s$i.xwd"
        bare=$(x_share "$dir/s$i.xwd" "$X_BG_RGB")
        bares+=" $bare"
        if at_least 0 "$bare"; then whole+=("$i"); fi
        sleep 0.097
    done
    shots=$i
    first=${whole[0]} last=${whole[-1]}
    changed=$(x_changed "$dir/s$first.xwd" "$dir/s$last.xwd")
    at_least "$changed" 0.5 || fail "the colours did not turn: $changed of the pixels changed"
    [ -z "${SAVER_SHOTS:-}" ] || for i in "$first" "$last"; do convert "xwd:$dir/s$i.xwd" "$SAVER_SHOTS-$size-$i.png"; done

    # x is no menu choice: the main menu only draws itself again. A shot's time is taken after it.
    x_key x
    start=$(date +%s.%N)
    until x_shot "$shot" && shot_at=$(date +%s.%N) && menu_shown "$shot"; do
        at_least 10 "$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN {print b - a}')" || fail "the main menu did not come back"
    done
    took=$(awk -v a="$start" -v b="$shot_at" 'BEGIN {printf "%.3f", b - a}')
    at_least 1 "$took" || fail "the main menu took $took s to come back"

    x_key G
    wait_shot "the palette card after the program" card_shown
    for i in "${!card_entries[@]}"; do
        share=$(x_share "$shot" "${card_rgb[i]}")
        at_least "$share" "$(awk -v r="$rows" 'BEGIN {print 0.9 / r}')" ||
            fail "palette entry ${card_entries[i]} is not its own colour ${card_rgb[i]} ($share)"
    done
    [ -z "${SAVER_SHOTS:-}" ] || convert "xwd:$shot" "$SAVER_SHOTS-$size-card.png"
    echo "$size ok (${#whole[@]} of $shots screenshots whole, menu back after $took s)"
    x_cleanup
done
