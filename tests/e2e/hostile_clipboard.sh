#!/usr/bin/env bash
# Other programs that hand the clipboard's text over badly, against the editor as a person uses
# it: an owner that sends its chunks slowly pastes whole while the editor waits; one that never
# ends is given up with Esc, which stops the transfer and is no failure; one that vanishes in the
# middle costs a message and nothing else; and a text larger than the program takes is refused
# however long it goes on. Run in the AddressSanitizer build too, where any report fails it.
#
# usage: hostile_clipboard.sh ARTIFACT_DIR QUORVANE DISPLAY_PROBE CLIPBOARD_PEER
set -euo pipefail
source "$(dirname "$0")/e2e.sh"
source "$(dirname "$0")/editor_windows.sh"
e2e_begin "$1"
editor=$2 probe=$3 peer=$4

windows_are_more_than() { [ "$(editor_window_count)" -gt "$1" ]; }

start_editor() {  # file: the editor with the file in an editor window, once its window shows
    e2e_helper "$editor" "$1" 2>>"$E2E_ARTIFACTS/quorvane.err"
    E2E_EDITOR_PID=$!
    e2e_wait_until "the editor did not show" windows_are_more_than 0
}

stop_editor() {
    xdotool key alt+F4
    E2E_TIMEOUT=10 e2e_wait_until "the editor did not end" eval '! kill -0 "$E2E_EDITOR_PID" 2>/dev/null'
}

offer_incrementally() {  # log chunks interval [vanish]: the peer owns the clipboard
    local log="$E2E_ARTIFACTS/$1"
    shift
    e2e_helper "$peer" incremental-owner "$@" >"$log"
    PEER_PID=$!
    PEER_LOG=$log
    E2E_TIMEOUT=10 e2e_wait_until "the peer did not take the clipboard" grep -q '^OWNING' "$log"
}

peer_said() { grep -qE "$1" "$PEER_LOG"; }

# Chunks of 64 KB, each 1024 lines of 63 'x', as the editor saves them: with CR LF.
expected_chunks() {  # count file
    local line
    line="$(printf 'x%.0s' $(seq 1 63))"
    yes "$line" | head -n $(($1 * 1024)) | sed 's/$/\r/' >"$2" || true
}

e2e_note "an owner sending 8 chunks 1.5 s apart: the paste waits and comes whole"
: >"$E2E_TMP/slow.txt"
expected_chunks 8 "$E2E_TMP/slow.expected"
offer_incrementally slow_owner.log 8 1500
start_editor "$E2E_TMP/slow.txt"
xdotool key ctrl+v F2
E2E_TIMEOUT=40 e2e_wait_until "the slow paste was not saved whole" cmp -s "$E2E_TMP/slow.txt" "$E2E_TMP/slow.expected"
peer_said '^ENDED 8' || e2e_fail "the peer did not end its text"
windows=$(editor_window_count)
[ "$windows" -eq 1 ] || e2e_fail "a message box came for a paste that succeeded"
stop_editor
e2e_kill "$PEER_PID"

e2e_note "an owner that never ends: Esc gives the paste up, the transfer stops, no message"
: >"$E2E_TMP/endless.txt"
offer_incrementally endless_owner.log 0 100
start_editor "$E2E_TMP/endless.txt"
xdotool key ctrl+v
E2E_TIMEOUT=10 e2e_wait_until "the paste did not start" peer_said '^SENT 3$'
xdotool key Escape
E2E_TIMEOUT=10 e2e_wait_until "the transfer went on after Esc" peer_said '^STOPPED '
xdotool type --delay 20 'ok'
xdotool key F2
E2E_TIMEOUT=10 e2e_wait_until "the editor did not take typing after the given-up paste" \
    eval '[ "$(cat "$E2E_TMP/endless.txt")" = ok ]'
[ "$(editor_window_count)" -eq 1 ] || e2e_fail "a paste given up was reported as a failure"
stop_editor
e2e_kill "$PEER_PID"

e2e_note "an owner that vanishes in the middle: a message, the text unchanged, the editor goes on"
: >"$E2E_TMP/vanish.txt"
offer_incrementally vanishing_owner.log 3 200 vanish
start_editor "$E2E_TMP/vanish.txt"
xdotool key ctrl+v
E2E_TIMEOUT=10 e2e_wait_until "the owner did not vanish" peer_said '^VANISHING'
E2E_TIMEOUT=15 e2e_wait_until "no message box came" windows_are_more_than 1
xdotool key Return
E2E_TIMEOUT=5 e2e_wait_until "the message box did not close" eval '! windows_are_more_than 1'
xdotool type --delay 20 'still'
xdotool key F2
E2E_TIMEOUT=10 e2e_wait_until "the editor did not take typing after the failed paste" \
    eval '[ "$(cat "$E2E_TMP/vanish.txt")" = still ]'
stop_editor

peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$E2E_PROG_PID/status"; }

e2e_note "16 programs reading 8 MB as STRING at once share one Latin-1 copy"
e2e_run probe "$probe"
head -c 8388608 /dev/zero | tr '\0' 'a' >"$E2E_TMP/eight"
e2e_send "clip-set $(e2e_hex <"$E2E_TMP/eight")"
e2e_mark '^CLIPSET'
before=$(peak_kb)
readers=()
for i in $(seq 1 16); do
    xclip -selection clipboard -t STRING -o >"$E2E_TMP/string.$i" 2>/dev/null &
    readers+=($!)
done
for pid in "${readers[@]}"; do wait "$pid" || e2e_fail "a STRING reader failed"; done
cmp -s "$E2E_TMP/string.16" "$E2E_TMP/eight" || e2e_fail "a STRING reader got another text"
grown=$(($(peak_kb) - before))
e2e_note "the program's peak grew by $grown KB"
[ "$grown" -lt 49152 ] || e2e_fail "the STRING requests raised the peak by $grown KB"

e2e_note "a text that goes on beyond what the program takes is refused, and memory stays bounded"
offer_incrementally capped_owner.log 0 0
e2e_send "clip-get 1048576"
e2e_mark '^CLIP'
e2e_expect_lines '^CLIP' 'CLIPFAILED The text on the clipboard is larger than the program can take.'
E2E_TIMEOUT=10 e2e_wait_until "the transfer went on after the refusal" peer_said '^STOPPED '
e2e_stop
e2e_kill "$PEER_PID"

if grep -l 'ERROR: AddressSanitizer' "$E2E_ARTIFACTS"/*.err 2>/dev/null; then
    e2e_fail "AddressSanitizer reported an error (see the .err files above)"
fi
echo "hostile clipboard end-to-end: passed"
