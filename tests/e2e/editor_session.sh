#!/usr/bin/env bash
# A person's session with the editor, through its menus, dialogs, keyboard and mouse only: a new
# text of two lines saved under a name chosen in the file dialog, the file opened again in a second
# window, both tiled, a word found with the find dialog, the text printed to the built-in PDF
# printer, a line added, Close All answered with "Yes" (save), Quit. The saved file must hold
# exactly the typed text with CR LF line breaks, and the PDF the printed text.
#
# usage: editor_session.sh ARTIFACT_DIR QUORVANE
set -euo pipefail
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/editor_windows.sh"
e2e_begin "$(realpath -m "$1")"
editor=$(realpath "$2")
command -v pdftotext >/dev/null || e2e_fail "pdftotext is missing (scripts/install-deps.sh installs it)"

docs=$E2E_TMP/docs pdfs=$E2E_TMP/pdf
mkdir -p "$docs" "$pdfs"
file=$docs/notes.txt
# The PDF printer alone, and the default: the print dialog offers it without asking CUPS.
cat >"$E2E_TMP/profile.ini" <<'EOF'
[PM_SPOOLER]
PRINTER=PDF;
[PM_SPOOLER_PRINTER]
PDF=PDF;PDF.PDF file;;
EOF

active_title=000080 inactive_title=CCCCCC white=FFFFFF background=CCCCCC

# Keys typed while a closing dialog gives the keyboard back would reach no window.
main_has_keyboard() {
    [ "$(editor_windows)" = "$main" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ]
}

# A dialog is there for typing when it shows and holds the X keyboard focus, so that no key meant
# for it can reach the window below.
dialog_has_keyboard() {
    second_window_has_keyboard && dialog=$second
}

# A pull-down menu shows and takes the X keyboard too, but leaves the main window active. (The
# right end of the main window's title bar is covered by no dialog of the editor.)
dialog_active() {  # shot
    dialog_has_keyboard || return 1
    eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/dialog_/')"
    last_shot=$1
    e2e_screenshot "$1"
    [ "$(e2e_pixel "$1" $((dialog_X + dialog_WIDTH - 12)) $((dialog_Y + 12)))" = "$active_title" ] &&
        [ "$(e2e_pixel "$1" $((main_X + main_WIDTH - 50)) $((main_Y + 13)))" = "$inactive_title" ]
}

wait_for_dialog() {  # shot what: the dialog active over the inactive main window
    e2e_wait_until "no $2 took the keyboard over the main window" dialog_active "$1"
    e2e_save_png "$1"
}

at() {  # dx dy rgb: a pixel spec at an offset from the main window's top left corner
    echo "$((main_X + $1)) $((main_Y + $2)) $3"
}

file_is() { [ -f "$file" ] && cmp -s "$file" <(printf '%s' "$1"); }

# The mean brightness (0 dark to 1 light) of a rectangle of a screenshot.
brightness() {  # shot dx dy width height, offsets from the main window's top left corner
    e2e_screenshot "$1"
    convert -size "${E2E_SCREEN_WIDTH}x$E2E_SCREEN_HEIGHT" -depth 8 "rgb:$E2E_TMP/$1.rgb" \
        -crop "$4x$5+$((main_X + $2))+$((main_Y + $3))" +repage -colorspace gray \
        -format '%[fx:mean]' info:
}

selection_dark() {  # shot dx dy width height
    last_shot=$1
    awk -v b="$(brightness "$@")" 'BEGIN { exit !(b < 0.5) }'
}

pdf_text_is() {  # file text: the PDF is complete and shows the text
    local text
    text=$(pdftotext -layout "$1" - 2>/dev/null) || return 1
    [ "$(sed 's/[[:space:]]*$//' <<<"$text" | sed '/^$/d')" = "$2" ]
}

e2e_note "the editor starts with its main window active and no editor window"
e2e_helper env -C "$E2E_TMP" QUORVANE_PROFILE="$E2E_TMP/profile.ini" QUORVANE_PDF_DIR="$pdfs" \
    "$editor" 2>"$E2E_ARTIFACTS/editor_session.err"
editor_pid=$! E2E_WATCH_PID=$!
e2e_wait_until "the main window did not show" main_window_shows
e2e_expect_pixels editor_start "$(at $((main_WIDTH - 50)) 13 "$active_title")" "$(at 200 250 "$background")"

e2e_note "File > New gives an editor window; two lines typed into it"
xdotool key alt+f n
e2e_expect_pixels editor_new "$(at 200 250 "$white")"
xdotool type --delay 15 'Hello quorvane world'
xdotool key Return
xdotool type --delay 15 'second line here'

e2e_note "File > Save as..., a full name typed into the file dialog"
xdotool key alt+f a
wait_for_dialog editor_save_dialog "Save As dialog"
xdotool type --delay 15 "$file"
xdotool key Return
e2e_wait_until "the saved file did not hold the two lines with CR LF" \
    file_is $'Hello quorvane world\r\nsecond line here'
e2e_wait_until "the Save As dialog did not close" main_has_keyboard

e2e_note "File > Open..., the same file opened in a second window"
xdotool key alt+f o
wait_for_dialog editor_open_dialog "Open dialog"
xdotool type --delay 15 "$file"
xdotool key Return
e2e_wait_until "the Open dialog did not close" main_has_keyboard

e2e_note "Window > Tile puts the two windows side by side"
# Two title bars side by side, the opened window's active, and text areas reaching below where
# both cascaded windows ended.
xdotool key alt+w t
e2e_expect_pixels editor_tiled "$(at 68 92 "$inactive_title")" "$(at 388 92 "$active_title")" \
    "$(at 150 400 "$white")" "$(at 450 400 "$white")"

e2e_note "Edit > Find... selects the word found in the active (right) window"
xdotool key alt+e f
wait_for_dialog editor_find_dialog "Find dialog"
xdotool type --delay 15 'second'
xdotool key Return
e2e_wait_until "the Find dialog did not close" main_has_keyboard
# The start of the right window's second line, dark only while selected.
e2e_wait_until "the found word was not selected" selection_dark editor_found 315 131 30 11
e2e_save_png editor_found

e2e_note "File > Print... prints the active window to the PDF printer"
xdotool key alt+f r
wait_for_dialog editor_print_dialog "Print dialog"
xdotool key Return
pdf=$pdfs/$(tr '/:' '__' <<<"$file:2").pdf
e2e_wait_until "no PDF $pdf with the text" pdf_text_is "$pdf" $'Hello quorvane world\nsecond line here'
e2e_wait_until "the print progress did not end" main_has_keyboard
[ "$(ls "$pdfs")" = "$(basename "$pdf")" ] || e2e_fail "the PDF folder holds: $(ls "$pdfs")"

e2e_note "a click below the text of the right window, then a third line typed there"
xdotool mousemove "$((main_X + 450))" "$((main_Y + 350))" click 1
xdotool key Return
xdotool type --delay 15 'third line'

e2e_note "Window > Close All asks about the changed text only; Yes saves it"
xdotool key alt+w l
wait_for_dialog editor_unsaved_question "unsaved-changes question"
# The message box centres its three buttons, Yes first.
xdotool mousemove "$((dialog_X + dialog_WIDTH / 2 - 89))" "$((dialog_Y + 80))" click 1
e2e_wait_until "the changed text was not saved with CR LF" \
    file_is $'Hello quorvane world\r\nsecond line here\r\nthird line'
e2e_wait_until "a further question or window stayed" main_has_keyboard
e2e_expect_pixels editor_closed "$(at 150 400 "$background")" "$(at 450 400 "$background")"

e2e_note "File > Quit ends the editor"
xdotool key alt+f q
e2e_wait_until "the editor did not end" eval '! kill -0 "$editor_pid" 2>/dev/null'
status=0
wait "$editor_pid" || status=$?
[ "$status" -eq 0 ] || e2e_fail "the editor ended with status $status: $(cat "$E2E_ARTIFACTS/editor_session.err")"
file_is $'Hello quorvane world\r\nsecond line here\r\nthird line' || e2e_fail "the file changed after Close All"

echo "editor session end-to-end: passed in ${SECONDS}s"
