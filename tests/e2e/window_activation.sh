#!/usr/bin/env bash
# The window a person types into is the one on screen: three files open in cascaded editor
# windows, each made active in turn by a way a person would use (Ctrl+F6, the Window pull-down,
# the window-list pop-up, a click into a covered window's text, its scroll bar, its title bar),
# then typed into. After each, the window shows its title lit and its own text where the others
# would cover it; at the end every file holds exactly what was typed into its window.
#
# usage: window_activation.sh ARTIFACT_DIR QUORVANE
set -euo pipefail
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/editor_windows.sh"
e2e_begin "$(realpath -m "$1")"
editor=$(realpath "$2")

docs=$E2E_TMP/docs
mkdir -p "$docs"
names=(one two three)
# File k holds a row of M's on line 10 + k: a line only that window shows at that height.
for k in 0 1 2; do
    {
        for _ in $(seq 1 $((9 + k))); do printf '\r\n'; done
        printf 'MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\r\n'
    } >"$docs/${names[k]}.txt"
    cp "$docs/${names[k]}.txt" "$E2E_TMP/${names[k]}.original"
done

active_title=000080

# Offsets from the main window's top left corner. The windows cascade 22 pixels apart; the
# text's lines are 17 pixels high.
at() { echo "$((main_X + $1)) $((main_Y + $2))"; }
title_of() { at $((38 + 22 * $1)) $((100 + 22 * $1)); }  # window k's title bar
text_row_of() { echo $((272 + 39 * $1)); }                # where window k's M's show

# The darkest pixel (0 black to 1 white) of a rectangle of the screen.
darkest() {  # shot dx dy width height
    e2e_screenshot "$1"
    convert -size "${E2E_SCREEN_WIDTH}x$E2E_SCREEN_HEIGHT" -depth 8 "rgb:$E2E_TMP/$1.rgb" \
        -crop "$4x$5+$((main_X + $2))+$((main_Y + $3))" +repage -colorspace gray \
        -format '%[fx:minima]' info:
}

# Window k is on top and active: its title is lit, and its M's show in the middle of the main
# window, where the other windows would cover them.
shows_on_top() {  # shot k
    local row
    row=$(text_row_of "$2")
    read -r x y <<<"$(title_of "$2")"
    last_shot=$1
    e2e_screenshot "$1"
    [ "$(e2e_pixel "$1" "$x" "$y")" = "$active_title" ] &&
        awk -v d="$(darkest "$1" 118 $((row - 4)) 250 9)" 'BEGIN { exit !(d < 0.3) }'
}

activated() {  # shot k way
    e2e_wait_until "$3 did not bring ${names[$2]}.txt to the top" shows_on_top "$1" "$2"
    e2e_save_png "$1"
}

# A pull-down or pop-up menu is a surface of its own, named like the main window.
menu_shows() { [ "$(editor_window_count)" -eq 2 ]; }
choose_from_menu() {  # key what
    e2e_wait_until "no $2 showed" menu_shows
    xdotool key "$1"
}

click_at() {  # dx dy [button]
    read -r x y <<<"$(at "$1" "$2")"
    xdotool mousemove "$x" "$y" click "${3:-1}"
}

typed=()  # what each window got, in order
type_into() {  # k text
    xdotool type --delay 15 "$2"
    typed[$1]="${typed[$1]:-}$2"
}

e2e_note "the editor starts with the three files cascaded, three.txt on top"
e2e_helper env -C "$E2E_TMP" "$editor" "$docs/one.txt" "$docs/two.txt" "$docs/three.txt" \
    2>"$E2E_ARTIFACTS/window_activation.err"
editor_pid=$! E2E_WATCH_PID=$!
e2e_wait_until "the main window did not show" main_window_shows
activated activation_start 2 "starting"

e2e_note "Ctrl+F6 goes from three.txt to one.txt, below the others"
xdotool key ctrl+F6
activated activation_ctrl_f6 0 "Ctrl+F6"
type_into 0 zfsix

e2e_note "the Window pull-down's entry 1 chooses two.txt"
xdotool key alt+w
choose_from_menu 1 "Window pull-down"
activated activation_window_menu 1 "the Window pull-down"
type_into 1 zmenu

e2e_note "the window-list pop-up, on a right click beside the windows, chooses three.txt"
click_at 568 268 3
choose_from_menu 2 "window-list pop-up"
activated activation_popup 2 "the window-list pop-up"
type_into 2 zpopup

e2e_note "a click into the text one.txt shows left of the others"
click_at 13 "$(text_row_of 0)"
activated activation_text_click 0 "a click in the text"
type_into 0 zclick

e2e_note "a click on the scroll bar two.txt shows below one.txt"
click_at 37 359
activated activation_scroll_bar 1 "a click on the scroll bar"
type_into 1 zbar

e2e_note "a press on the title bar of one.txt"
click_at 218 100
activated activation_title_bar 0 "a press on the title bar"
type_into 0 ztitle

e2e_note "each window saved with F2 (one.txt is active, then the entries of the others)"
xdotool key F2
for k in 1 2; do
    xdotool key alt+w
    choose_from_menu "$k" "Window pull-down"
    activated "activation_save_$k" "$k" "the Window pull-down"
    xdotool key F2
done

# Each file is its old bytes with what was typed into its window, in the order typed; where
# the click put the cursor is the editor's affair, so the typed words are taken out again.
holds_typing() {  # k
    local file=$docs/${names[$1]}.txt
    [ "$(grep -o 'z[a-z]*' "$file" | tr -d '\n')" = "${typed[$1]}" ] &&
        cmp -s <(sed 's/z\(fsix\|menu\|popup\|click\|bar\|title\)//g' "$file") \
            "$E2E_TMP/${names[$1]}.original"
}
for k in 0 1 2; do
    e2e_wait_until "${names[k]}.txt did not hold just what was typed into its window: $(cat -A "$docs/${names[k]}.txt" | head -3)" \
        holds_typing "$k"
done

e2e_note "File > Quit ends the editor"
xdotool key alt+f q
e2e_wait_until "the editor did not end" eval '! kill -0 "$editor_pid" 2>/dev/null'
status=0
wait "$editor_pid" || status=$?
[ "$status" -eq 0 ] || e2e_fail "the editor ended with status $status"

echo "window activation end-to-end: passed in ${SECONDS}s"
