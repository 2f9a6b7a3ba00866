#!/usr/bin/env bash
# A modal dialog of the window system on a real X server, filled in and ended by a person's
# clicks and keys; and the program's clipboard shared with other X programs both ways, code page
# 850 with CR LF inside, UTF-8 with LF outside.
#
# usage: dialog_and_clipboard.sh ARTIFACT_DIR DIALOG_PROBE
set -euo pipefail
source "$(dirname "$0")/e2e.sh"
e2e_begin "$1"
e2e_run probe "$2"

item() {  # id: "x y" of the item's centre, from the segment that opened the dialog
    e2e_segment_lines "^ITEM $1 " | awk '{print $3, $4}'
}

open_dialog() {
    e2e_screenshot before
    e2e_send dialog
    e2e_mark '^DIALOG SHOWN'
    field=$(item 10) check=$(item 20) ok=$(item 1)
    local deadline=$((SECONDS + 5)) x y
    read -r x y <<<"$ok"
    # The dialog is on the screen once the Ok button's centre has changed colour.
    while e2e_screenshot shown && [ "$(e2e_pixel shown "$x" "$y")" = "$(e2e_pixel before "$x" "$y")" ]; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the dialog did not show at $ok"
        sleep 0.1
    done
}

e2e_note "clicks and typing fill the dialog, Enter presses its default button"
open_dialog
e2e_save_png shown
xdotool mousemove $field click 1
xdotool type --delay 20 'hello'
xdotool mousemove $check click 1
xdotool key Return
e2e_mark '^DIALOG ENDED'
e2e_expect_lines '^DIALOG (CONTENT|ENDED)' $'DIALOG CONTENT text=hello checked=1\nDIALOG ENDED result=1'

e2e_note "with the pointer away from every window, Esc cancels, and then the keyboard is the main window's again"
open_dialog
xdotool mousemove 1000 10 key Escape
e2e_mark '^DIALOG ENDED'
e2e_expect_lines '^DIALOG ENDED' 'DIALOG ENDED result=2'
xdotool key y
e2e_mark '^WM_CHAR'
e2e_expect_lines '^WM_CHAR' 'WM_CHAR char=0x79'

e2e_note "a click on Ok ends with Ok"
open_dialog
xdotool mousemove $ok click 1
e2e_mark '^DIALOG ENDED'
e2e_expect_lines '^DIALOG (CONTENT|ENDED)' $'DIALOG CONTENT text= checked=0\nDIALOG ENDED result=1'

e2e_note "text the program copies reads in another program as UTF-8 with LF"
e2e_send copy
e2e_mark '^COPIED'
got=$(timeout 10 xclip -selection clipboard -o | e2e_hex)
want=$(printf 'Gr\xc3\xbc\xc3\x9fe\nzweite Zeile' | e2e_hex)
[ "$got" = "$want" ] || e2e_fail "xclip read $got, not $want"

e2e_note "text another program copies pastes in the program as code page 850 with CR LF"
printf 'von au\xc3\x9fen\nzur\xc3\xbcck' >"$E2E_TMP/clip"
e2e_offer_clipboard "$E2E_TMP/clip"
e2e_send paste
e2e_mark '^CLIPBOARD '
e2e_expect_lines '^CLIPBOARD ' "CLIPBOARD $(printf 'von au\xe1en\r\nzur\x81ck' | e2e_hex)"

e2e_stop
