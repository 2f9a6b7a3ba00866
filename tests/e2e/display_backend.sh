#!/usr/bin/env bash
# The SDL display backend on a real X server: surfaces show their images where they were put and
# stacked as asked, and the mouse, the keyboard and the clipboard reach the program in the terms
# the window system expects (screen pixels top-down, platform buttons, virtual keys, scan codes
# and code page 850 characters); an X error is recorded and the program goes on.
#
# usage: display_backend.sh ARTIFACT_DIR DISPLAY_PROBE CLIPBOARD_PEER
set -euo pipefail
source "$(dirname "$0")/e2e.sh"
e2e_begin "$1"

# The probe's surfaces: 1 at (100, 80) 320 x 240, blue with an orange 20 x 20 block in its upper
# left corner; 2 at (360, 260) 200 x 150, green, above 1.
blue=2080E0 orange=E04020 green=30C050 root=000000
e2e_run probe "$2"

e2e_note "images shown at their screen positions, stacked as asked"
# The orange block is at the top (image rows are not flipped); the overlap shows surface 2.
e2e_expect_pixels shown "105 85 $orange" "125 85 $blue" "419 100 $blue" "420 100 $root" \
    "380 280 $green" "600 600 $root"

e2e_note "where the pointer is, also over the desktop, where the program hears of no move"
xdotool mousemove 40 600
e2e_send pointer
e2e_mark '^POINTER '
e2e_expect_lines '^POINTER ' 'POINTER 40 600'

e2e_note "mouse buttons, wheel and motion in screen pixels"
xdotool mousemove 150 120 click 1
e2e_mark '^UP '
e2e_expect_lines '^(DOWN|UP) ' $'DOWN 150 120 button=1 mods=0\nUP 150 120 button=1 mods=0'
# The pointer went from (512, 384) in surface 2 to (150, 120) in surface 1: no motion after the
# start may place it inside surface 2 (as a position pinned to its edge would), and the last
# one is where the pointer is.
moves=$(e2e_segment_lines '^MOVE ')
inside_2=$(awk '$2 >= 360 && $2 < 560 && $3 >= 260 && $3 < 410 && !($2 == 512 && $3 == 384)' <<<"$moves")
[ -z "$inside_2" ] && [[ "$moves" == *"MOVE 150 120 mods=0" ]] ||
    e2e_fail "motion reported elsewhere than at the pointer: $moves"

xdotool click 3 click 2
e2e_mark '^UP .* button=3'
e2e_expect_lines '^(DOWN|UP) ' $'DOWN 150 120 button=2 mods=0\nUP 150 120 button=2 mods=0\nDOWN 150 120 button=3 mods=0\nUP 150 120 button=3 mods=0'

xdotool click 4
e2e_mark '^WHEEL '
e2e_expect_lines '^WHEEL ' 'WHEEL 150 120 steps=1 mods=0'
xdotool click 5
e2e_mark '^WHEEL '
e2e_expect_lines '^WHEEL ' 'WHEEL 150 120 steps=-1 mods=0'
xdotool keydown ctrl click 1 keyup ctrl
e2e_mark '^UP '
e2e_expect_lines '^DOWN ' 'DOWN 150 120 button=1 mods=2'

xdotool mousemove 400 300
e2e_mark '^MOVE 400 300 '


e2e_note "keys: one event per press with virtual key, scan code and character"
xdotool mousemove 150 120  # X gives the keyboard to the window under the pointer
e2e_mark '^MOVE 150 120 '
xdotool key a
e2e_mark '^KEY up .*scan=0x1e'
e2e_expect_lines '^KEY ' $'KEY down vk=0x00 char=0x61 scan=0x1e mods=0 repeat=0\nKEY up vk=0x00 char=0x00 scan=0x1e mods=0 repeat=0'
xdotool key alt+f  # X also sends the text "f": it must not become a second key event
e2e_mark '^KEY up .*vk=0x0b'
e2e_expect_lines '^KEY ' $'KEY down vk=0x0b char=0x00 scan=0x38 mods=4 repeat=0\nKEY down vk=0x00 char=0x66 scan=0x21 mods=4 repeat=0\nKEY up vk=0x0b char=0x00 scan=0x38 mods=0 repeat=0\nKEY up vk=0x00 char=0x00 scan=0x21 mods=0 repeat=0'

key_table=(
    "shift+a|KEY down vk=0x00 char=0x41 scan=0x1e mods=1 repeat=0"
    "ctrl+c|KEY down vk=0x00 char=0x63 scan=0x2e mods=2 repeat=0"
    "ctrl+shift+z|KEY down vk=0x00 char=0x7a scan=0x2c mods=3 repeat=0"
    "5|KEY down vk=0x00 char=0x35 scan=0x06 mods=0 repeat=0"
    "space|KEY down vk=0x10 char=0x20 scan=0x39 mods=0 repeat=0"
    "Return|KEY down vk=0x08 char=0x0d scan=0x1c mods=0 repeat=0"
    "KP_Enter|KEY down vk=0x1e char=0x0d scan=0x5a mods=0 repeat=0"
    "Tab|KEY down vk=0x06 char=0x09 scan=0x0f mods=0 repeat=0"
    "shift+Tab|KEY down vk=0x07 char=0x09 scan=0x0f mods=1 repeat=0"
    "BackSpace|KEY down vk=0x05 char=0x08 scan=0x0e mods=0 repeat=0"
    "Escape|KEY down vk=0x0f char=0x1b scan=0x01 mods=0 repeat=0"
    "Left|KEY down vk=0x15 char=0x00 scan=0x63 mods=0 repeat=0"
    "Right|KEY down vk=0x17 char=0x00 scan=0x64 mods=0 repeat=0"
    "Up|KEY down vk=0x16 char=0x00 scan=0x61 mods=0 repeat=0"
    "Down|KEY down vk=0x18 char=0x00 scan=0x66 mods=0 repeat=0"
    "shift+Home|KEY down vk=0x14 char=0x00 scan=0x60 mods=1 repeat=0"
    "ctrl+End|KEY down vk=0x13 char=0x00 scan=0x65 mods=2 repeat=0"
    "Prior|KEY down vk=0x11 char=0x00 scan=0x62 mods=0 repeat=0"
    "Next|KEY down vk=0x12 char=0x00 scan=0x67 mods=0 repeat=0"
    "Insert|KEY down vk=0x1a char=0x00 scan=0x68 mods=0 repeat=0"
    "Delete|KEY down vk=0x1b char=0x00 scan=0x69 mods=0 repeat=0"
    "F1|KEY down vk=0x20 char=0x00 scan=0x3b mods=0 repeat=0"
    "alt+F4|KEY down vk=0x23 char=0x00 scan=0x3e mods=4 repeat=0"
    "F12|KEY down vk=0x2b char=0x00 scan=0x58 mods=0 repeat=0"
    "shift+F10|KEY down vk=0x29 char=0x00 scan=0x44 mods=1 repeat=0"
)
check_keys() {  # table entries: key|its press as logged, without the modifier keys' own presses
    local entry key expected
    for entry in "$@"; do
        key=${entry%%|*} expected=${entry#*|}
        xdotool key "$key"
        e2e_mark "^$expected\$"
        e2e_expect_lines '^KEY down vk=0x(0[^9abc]|[^0])' "$expected"
    done
}
check_keys "${key_table[@]}"

e2e_note "a German layout: its letters in code page 850, AltGr and a dead key"
setxkbmap -layout de || e2e_fail "cannot switch the keyboard layout"
german_table=(
    "adiaeresis|KEY down vk=0x00 char=0x84 scan=0x28 mods=0 repeat=0"
    "shift+odiaeresis|KEY down vk=0x00 char=0x99 scan=0x27 mods=1 repeat=0"
    "ssharp|KEY down vk=0x00 char=0xe1 scan=0x0c mods=0 repeat=0"
    "ISO_Level3_Shift+q|KEY down vk=0x00 char=0x40 scan=0x10 mods=0 repeat=0"
    "alt+adiaeresis|KEY down vk=0x00 char=0x84 scan=0x28 mods=4 repeat=0"
    "ctrl+z|KEY down vk=0x00 char=0x7a scan=0x15 mods=2 repeat=0"
)
check_keys "${german_table[@]}"
# The euro sign (AltGr+E) is not in code page 850: the key comes without a character.
xdotool key ISO_Level3_Shift+e
e2e_mark '^KEY up .*scan=0x12'
e2e_expect_lines '^KEY down vk=0x(0[^9abc]|[^0])' 'KEY down vk=0x00 char=0x00 scan=0x12 mods=0 repeat=0'
# A dead key types nothing itself; the next key brings the composed character.
xdotool key dead_acute e
e2e_mark 'char=0x82'
e2e_expect_lines '^KEY down' $'KEY down vk=0x00 char=0x00 scan=0x0d mods=0 repeat=0\nKEY down vk=0x00 char=0x82 scan=0x12 mods=0 repeat=0'
xdotool type 'Grüße'
e2e_mark 'char=0x65'
e2e_expect_lines '^KEY down' $'KEY down vk=0x09 char=0x00 scan=0x2a mods=1 repeat=0\nKEY down vk=0x00 char=0x47 scan=0x22 mods=1 repeat=0\nKEY down vk=0x00 char=0x72 scan=0x13 mods=0 repeat=0\nKEY down vk=0x00 char=0x81 scan=0x1a mods=0 repeat=0\nKEY down vk=0x00 char=0xe1 scan=0x0c mods=0 repeat=0\nKEY down vk=0x00 char=0x65 scan=0x12 mods=0 repeat=0'
setxkbmap -layout us

e2e_note "auto-repeat is flagged, and each repeat is one event"
xdotool keydown b
sleep 1
xdotool keyup b
e2e_mark '^KEY up .*scan=0x30'
repeats=$(e2e_segment_lines '^KEY down vk=0x00 char=0x62 scan=0x30 mods=0 repeat=1' | wc -l)
[ "$repeats" -ge 1 ] || e2e_fail "holding a key gave no repeat"
e2e_expect_lines '^KEY down .*repeat=0' 'KEY down vk=0x00 char=0x62 scan=0x30 mods=0 repeat=0'
[ -z "$(e2e_segment_lines '^KEY down' | grep -v 'char=0x62 scan=0x30')" ] ||
    e2e_fail "repeats typed more than the key"

e2e_note "restacking, moving, resizing, hiding and showing"
e2e_send "stack 1 2"
e2e_mark
e2e_expect_pixels restacked "380 280 $blue" "500 380 $green"
e2e_send "move 2 600 400 150 100"
e2e_mark
# (749, 499) is the last pixel of the new size; (500, 380) is where surface 2 was.
e2e_expect_pixels moved "749 499 $green" "750 450 $root" "700 500 $root" "500 380 $root"
xdotool mousemove 700 450 click 1
e2e_mark '^UP '
e2e_expect_lines '^(DOWN|UP) ' $'DOWN 700 450 button=1 mods=0\nUP 700 450 button=1 mods=0'
e2e_send "hide 1"
e2e_mark
e2e_expect_pixel hidden 200 200 "$root"
e2e_send "show 1"  # shows the image it kept, without a new present
e2e_mark
e2e_expect_pixels reshown "200 200 $blue" "105 85 $orange"

e2e_note "a modifier held while another window of ours shows and takes the keyboard is pressed once"
e2e_send "hide 2"
e2e_mark
xdotool keydown alt
sleep 0.3
e2e_send "show 2"
sleep 0.8  # the window that got the keyboard looks at the keys still held a moment later
xdotool keyup alt
e2e_mark '^KEY up .*vk=0x0b'
e2e_expect_lines '^KEY down' 'KEY down vk=0x0b char=0x00 scan=0x38 mods=4 repeat=0'

e2e_note "clipboard both ways, as UTF-8 with the line ends untouched"
text=$'Gr\xc3\xbc\xc3\x9fe\nzweite Zeile'
e2e_send "clip-set $(printf '%s' "$text" | e2e_hex)"
e2e_mark '^CLIPSET'
got=$(timeout 10 xclip -selection clipboard -o | e2e_hex)
[ "$got" = "$(printf '%s' "$text" | e2e_hex)" ] || e2e_fail "xclip read $got"

other=$'von au\xc3\x9fen\r\n\xe2\x82\xac'
printf '%s' "$other" >"$E2E_TMP/clip"
e2e_offer_clipboard "$E2E_TMP/clip"
e2e_send clip-get
e2e_mark '^CLIPBOARD '
e2e_expect_lines '^CLIPBOARD ' "CLIPBOARD $(e2e_hex <"$E2E_TMP/clip")"

e2e_note "an X error is recorded and the program goes on: the clipboard's owner asked for a window that is gone"
e2e_send "clip-set $(printf 'still here' | e2e_hex)"
e2e_mark '^CLIPSET'
asked=$("$3" vanished-requestor) || e2e_fail "the peer could not ask"
gone=${asked#ASKED window=}
# Served after the request before it, so the error has happened by then.
[ "$(timeout 10 xclip -selection clipboard -o)" = "still here" ] || e2e_fail "the clipboard is no longer served"
e2e_send x-errors
e2e_mark '^XERROR '
[ -n "$(e2e_segment_lines "^XERROR BadWindow.* id=$gone\$")" ] || e2e_fail "no BadWindow for $gone in: $E2E_SEGMENT"

e2e_note "a beep on a machine without sound is counted and harmless, and says nothing"
said_before=$(wc -l <"$E2E_ARTIFACTS/probe.err")
e2e_send beep
e2e_mark '^BEEPS '
e2e_expect_lines '^BEEPS ' 'BEEPS 1'
said=$(tail -n +"$((said_before + 1))" "$E2E_ARTIFACTS/probe.err")
[ -z "$said" ] || e2e_fail "the beep printed on the terminal: $said"

e2e_stop
echo "display backend end-to-end: passed"
