#!/usr/bin/env bash
# The editor under a real window manager (openbox), as a person on a desktop meets it: the
# manager's close request asks about the unsaved text (Cancel keeps it open), a size given by the
# manager is painted over the whole new area, a move by the manager keeps the platform's idea of
# where the window is (the File pull-down opens under the moved menu bar), a key the manager takes
# while Alt is held leaves no menu active, Alt+F4 taken by the manager asks too and leaves no menu
# active, and the last close request, answered "Yes", saves the text and ends the editor.
#
# usage: window_manager.sh ARTIFACT_DIR QUORVANE WINDOW_MANAGER_PEER
set -euo pipefail
if ! command -v openbox >/dev/null; then
    echo "openbox is not installed (scripts/install-deps.sh installs it): skipped"
    exit 77
fi
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/editor_windows.sh"
e2e_begin "$(realpath -m "$1")"
editor=$(realpath "$2") peer=$(realpath "$3")

# The client area's grey, also that of the menu bar where no item is selected.
background=CCCCCC

# The manager's own Alt+F4, a key it takes for something that changes nothing here (an unshaded
# window's Unshade), and nothing of a user's settings.
cat >"$E2E_TMP/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
    <keybind key="A-F12"><action name="Unshade"/></keybind>
  </keyboard>
</openbox_config>
EOF
e2e_helper env XDG_CONFIG_HOME="$E2E_TMP" XDG_CACHE_HOME="$E2E_TMP" \
    openbox --sm-disable --config-file "$E2E_TMP/rc.xml" >"$E2E_ARTIFACTS/openbox.log" 2>&1
"$peer" running || e2e_fail "openbox did not start (see openbox.log)"
e2e_note "openbox manages the windows of $DISPLAY"

file=$E2E_TMP/notes.txt
printf 'first line\r\n' >"$file"

# The question about the unsaved text: a second window that has the keyboard.
question_has_keyboard() {
    second_window_has_keyboard && question=$second
}

main_is() {  # x y width height
    geometry_of "$main" main
    [ "$main_X $main_Y $main_WIDTH $main_HEIGHT" = "$*" ]
}

at() {  # dx dy rgb: a pixel spec at an offset from the main window's top left corner
    echo "$((main_X + $1)) $((main_Y + $2)) $3"
}

file_is() { cmp -s "$file" <(printf '%s' "$1"); }

e2e_note "the editor starts with its file, and a few words are typed"
e2e_helper "$editor" "$file" 2>"$E2E_ARTIFACTS/window_manager.err"
editor_pid=$! E2E_WATCH_PID=$!
e2e_wait_until "the main window did not show with the keyboard" main_window_shows
xdotool type --delay 15 'Hello '

e2e_note "the manager's close request asks about the unsaved text; Cancel keeps the editor"
"$peer" close "$main"
e2e_wait_until "no question about the unsaved text came" question_has_keyboard
xdotool key Escape
e2e_wait_until "the question did not give the keyboard back" main_window_shows

e2e_note "a size the manager gives is painted all over"
xdotool windowsize "$main" 860 640
e2e_wait_until "the manager's size did not hold" main_is "$main_X" "$main_Y" 860 640
e2e_expect_pixels wm_sized "$(at 820 200 "$background")" "$(at 820 560 "$background")" \
    "$(at 300 560 "$background")"

e2e_note "after a move by the manager the File pull-down opens under the moved menu bar"
xdotool windowmove "$main" 120 90
e2e_wait_until "the manager's move did not hold" main_is 120 90 860 640
xdotool key alt+f
pull_down_shows() {
    local windows
    windows=$(editor_windows)
    [ "$(wc -w <<<"$windows")" -eq 2 ] || return 1
    geometry_of "$(grep -vx "$main" <<<"$windows")" menu
}
e2e_wait_until "the File pull-down did not show" pull_down_shows
[ "$menu_X" -ge 120 ] && [ "$menu_X" -le 130 ] && [ "$menu_Y" -ge 110 ] && [ "$menu_Y" -le 140 ] ||
    e2e_fail "the File pull-down opened at $menu_X,$menu_Y, not under the menu bar at 120,90"
xdotool key Escape Escape
e2e_wait_until "the pull-down did not close" main_window_shows

e2e_note "a key the manager takes with Alt held leaves no menu active: the next key types"
xdotool key alt+F12
xdotool type --delay 15 'once '
e2e_expect_pixels wm_after_alt_f12 "$(at 10 30 "$background")"

e2e_note "Alt+F4, taken by the manager, asks too; after Cancel no menu is active"
xdotool key alt+F4
e2e_wait_until "Alt+F4 brought no question about the unsaved text" question_has_keyboard
xdotool key Escape
e2e_wait_until "the question did not give the keyboard back" main_window_shows
e2e_expect_pixels wm_after_alt_f4 "$(at 10 30 "$background")"
xdotool type --delay 15 'again '

e2e_note "the manager's close request answered Yes saves the text and ends the editor"
"$peer" close "$main"
e2e_wait_until "no question about the unsaved text came" question_has_keyboard
xdotool key Return
e2e_expect_end "$editor_pid" 0 "the editor, its question answered,"
file_is $'Hello once again first line\r\n' ||
    e2e_fail "the file holds $(e2e_hex <"$file"), not the text typed before the close"
e2e_note "the editor asked, saved and ended"
