#!/usr/bin/env bash
# The editor and the system clipboard with texts far beyond one X request, used as a person uses
# them: 50 MB copied from an editor window reads whole in another X program, 50 MB that another
# program offers pastes whole and saves with F2, and an owner that stops answering costs the user
# a few seconds and a message, not the editor or its text.
#
# usage: large_clipboard.sh ARTIFACT_DIR QUORVANE
set -euo pipefail
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/editor_windows.sh"
e2e_begin "$1"
editor=$2

# 50 MB of code page 850 lines with CR LF ("Grüße" in each), and the same as UTF-8 with LF.
line=$(printf 'Gr\x81\xe1e aus dem Editor 0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMN\r')
yes "$line" | head -n 655360 >"$E2E_TMP/big.txt" || true
iconv -f CP850 -t UTF-8 "$E2E_TMP/big.txt" | tr -d '\r' >"$E2E_TMP/big.utf8"
e2e_note "$(stat -c %s "$E2E_TMP/big.txt") bytes of text"


windows_are_more_than() { [ "$(editor_window_count)" -gt "$1" ]; }

now_us() { echo "${EPOCHREALTIME/./}"; }
seconds_since() {  # microseconds: the time since then, in seconds with two decimals
    local us=$(($(now_us) - $1))
    printf '%d.%02d' $((us / 1000000)) $((us % 1000000 / 10000))
}

start_editor() {  # file: the editor with the file in an editor window, once its window shows
    e2e_helper "$editor" "$1" 2>>"$E2E_ARTIFACTS/quorvane.err"
    E2E_EDITOR_PID=$!
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until [ "$(editor_window_count)" -ge 1 ]; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the editor did not show"
        sleep 0.1
    done
}

clipboard_is() { xclip -selection clipboard -o 2>/dev/null | cmp -s - "$1"; }

# The editor takes keys pressed while the file loads once it has loaded, and a 50 MB copy takes a
# while. The person copies again only when the other program shows that the last copy came and
# was not the whole text: copies pressed faster than the editor makes them wait in line before
# anything pressed later, the closing of the window included.
copied_when=-1  # the size the clipboard had when the person last copied; -1 before the first copy
copy_all_and_read() {
    local size
    size=$(xclip -selection clipboard -o 2>/dev/null | wc -c)
    [ "$size" -ne "$copied_when" ] || return 1
    [ "$size" -eq "$(stat -c %s "$E2E_TMP/big.utf8")" ] && clipboard_is "$E2E_TMP/big.utf8" && return 0
    copied_when=$size
    xdotool key ctrl+a ctrl+c
    return 1
}

e2e_note "50 MB copied in the editor read whole in another program, as UTF-8 with LF"
start_editor "$E2E_TMP/big.txt"
started=$(now_us)
E2E_TIMEOUT=60 e2e_wait_until "xclip never read the copied text" copy_all_and_read
e2e_note "loaded, copied and read in $(seconds_since "$started") s"

e2e_note "the editor with a 50 MB clipboard of its own ends at once when its window is closed"
xdotool key alt+F4
E2E_TIMEOUT=10 e2e_wait_until "the editor did not end" eval '! kill -0 "$E2E_EDITOR_PID" 2>/dev/null'

e2e_note "50 MB another program offers paste whole into the editor, as code page 850 with CR LF"
e2e_offer_clipboard "$E2E_TMP/big.utf8"
: >"$E2E_TMP/pasted.txt"
start_editor "$E2E_TMP/pasted.txt"
started=$(now_us)
xdotool key ctrl+v F2
E2E_TIMEOUT=60 e2e_wait_until "the pasted text was not saved whole" cmp -s "$E2E_TMP/pasted.txt" "$E2E_TMP/big.txt"
e2e_note "pasted and saved in $(seconds_since "$started") s"

e2e_note "an owner that never answers: a message after a few seconds, the text unchanged, the editor goes on"
printf 'never delivered' >"$E2E_TMP/small"
e2e_offer_clipboard "$E2E_TMP/small"
owner=${E2E_HELPER_PIDS[-1]}
kill -STOP "$owner"
windows=$(editor_window_count)
xdotool key ctrl+End shift+Insert
E2E_TIMEOUT=15 e2e_wait_until "no message box came" windows_are_more_than "$windows"
e2e_screenshot stalled
e2e_save_png stalled
xdotool key Return
E2E_TIMEOUT=5 e2e_wait_until "the message box did not close" eval '! windows_are_more_than "$windows"'
xdotool type --delay 20 'go on'
xdotool key F2
{ cat "$E2E_TMP/big.txt"; printf 'go on'; } >"$E2E_TMP/expected.txt"
E2E_TIMEOUT=20 e2e_wait_until "the editor did not take typing and save after the message" \
    cmp -s "$E2E_TMP/pasted.txt" "$E2E_TMP/expected.txt"
kill -CONT "$owner"

echo "large clipboard end-to-end: passed"
