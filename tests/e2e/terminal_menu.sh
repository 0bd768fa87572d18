#!/usr/bin/env bash
# The main menu in a real terminal: its colours, keys without a character code doing nothing, and
# G giving the terminal back.
source "$(dirname "$0")/terminal_helpers.bash"

start_pane
go
wait_for_text "Welcome to Quorvalind's Nimbolarium"
# Splash: light blue (terminal colour 12) on black.
[ "$(shown_colours)" = $'blank 40\ntext 94 40' ] || fail "splash not light blue on black: $(shown_colours)"
wait_for_text "Your Choice..."
[ "$(pane_flag alternate_on)" = 1 ] || fail "menu not on the alternate screen"

# White (15) background and blue (1) text throughout, the cursor after the prompt. The text can
# show before tmux has read the rest of the frame, so this is waited for.
menu_right() {
    local colours
    colours=$(shown_colours)
    if [ "$colours" != $'blank 107\ntext 34 107' ]; then
        WRONG="menu not blue on white throughout: $(printf '%q' "$colours")"
    elif [ "$(pane_flag cursor_flag) $(pane_flag cursor_x),$(pane_flag cursor_y)" != "1 42,13" ]; then
        WRONG="cursor not after the prompt"
    else
        return 0
    fi
    return 1
}
deadline=$((SECONDS + 10))
until menu_right; do
    ((SECONDS < deadline)) || fail "$WRONG"
    sleep 0.05
done

# Function keys, arrows, Home (scan code 71, 'G') and keypad keys are one key press each and do nothing.
# (Ctrl-Alt-Shift-Up is a sequence the terminal description does not name, ending in A.)
before=$(screen_text)
tm send-keys -t "$PANE" Escape F1 Up Home End C-Up S-F1 KP1 KP7 M-a C-M-S-Up
tm send-keys -t "$PANE" d
wait_for_text "MASH A Key DUDE"
ended && fail "a key without a character code ended the program"
tm send-keys -t "$PANE" F1  # a function key answers a key pause
same_menu() { [ "$(screen_text)" = "$before" ] && menu_right; }
deadline=$((SECONDS + 10))
until same_menu; do
    ((SECONDS < deadline)) || fail "main menu drawn differently after the keys"
    sleep 0.05
done

tm send-keys -t "$PANE" g
status=$(wait_for_end)
[ "$status" = 0 ] || fail "G ended with status $status"
check_given_back "after G"
shows "Your Choice" && fail "the menu is still on the screen after G"
echo "PASS terminal menu"
