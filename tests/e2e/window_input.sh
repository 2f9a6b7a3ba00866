#!/usr/bin/env bash
# A top-level window of the window system on a real X server: it shows its paint where it was
# placed, and a click at a screen point reaches it as WM_BUTTON1DOWN at the window's bottom-up
# coordinates; keys reach the focus window as WM_CHAR.
#
# usage: window_input.sh ARTIFACT_DIR WINDOW_PROBE
set -euo pipefail
source "$(dirname "$0")/e2e.sh"
e2e_begin "$1"

# The probe's window covers the screen rectangle (100, 268) to (500, 568): red lower half, blue
# upper half, white 10 x 10 square at its lower left corner.
red=FF0000 blue=0000FF white=FFFFFF
e2e_run probe "$2"

e2e_note "the window's paint is on the screen, bottom-up coordinates flipped once"
e2e_expect_pixel window 105 563 "$white"
e2e_expect_pixel window 120 563 "$red"
e2e_expect_pixel window 300 300 "$blue"
e2e_expect_pixel window 300 500 "$red"

e2e_note "a click at screen point (150, 500) is window point (50, 67)"
xdotool mousemove 150 500 click 1
e2e_mark '^WM_BUTTON1CLICK'
e2e_expect_lines '^WM_BUTTON1' $'WM_BUTTON1DOWN 50 67\nWM_BUTTON1UP 50 67\nWM_BUTTON1CLICK 50 67'

e2e_note "keys go to the focus window"
xdotool key x Escape
e2e_mark 'vkey=0x0f'
e2e_expect_lines '^WM_CHAR' $'WM_CHAR char=0x78 vkey=0x00\nWM_CHAR char=0x1b vkey=0x0f'

e2e_stop
