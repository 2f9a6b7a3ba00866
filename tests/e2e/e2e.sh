# Helpers for end-to-end tests on a private X server. A test script sources this file, calls
# e2e_begin with its artefact folder, then runs programs one after another:
#
#   e2e_run NAME PROGRAM [ARGS...]  starts it with a command pipe, waits for its "READY" line
#   e2e_send LINE                   writes one command line to it
#   e2e_mark [REGEX]                ends the current log segment (after REGEX has shown up in it)
#   e2e_expect_lines REGEX TEXT     the segment's lines matching REGEX must be exactly TEXT
#   e2e_expect_pixels SHOT "X Y RGB"...  a screenshot of the X screen shows colour RGB at (X, Y)
#   e2e_wait_until WHAT COMMAND...  runs the command until it succeeds
#   e2e_stop                        sends "quit" and checks that the program ended cleanly
#   e2e_expect_end PID STATUS WHAT  a program started otherwise ends with the status
#   e2e_offer_clipboard FILE        another X program (xclip) owns the clipboard with FILE's bytes
#
# A program logs one line per event to standard output and answers "mark N" with "MARK N" once
# everything before it is logged. The X server, the program and helper processes are stopped
# when the script ends, however it ends. Without Xvfb the script exits 77 (skipped).

E2E_SKIP=77
E2E_TIMEOUT=${E2E_TIMEOUT:-15}

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "${E2E_LOG:-}" ] && [ -f "$E2E_LOG" ]; then
        echo "---- $E2E_LOG (last 40 lines)" >&2
        tail -n 40 "$E2E_LOG" >&2
    fi
    # What the person would have seen is often the quickest way to the cause.
    if [ -n "${DISPLAY:-}" ] && [ -n "${E2E_ARTIFACTS:-}" ] &&
        import -window root "$E2E_ARTIFACTS/failure.png" 2>/dev/null; then
        echo "---- the screen at the failure: $E2E_ARTIFACTS/failure.png" >&2
    fi
    exit 1
}

e2e_note() { echo "-- $*"; }

e2e_begin() {
    E2E_ARTIFACTS=$1
    mkdir -p "$E2E_ARTIFACTS"
    if ! command -v Xvfb >/dev/null; then
        echo "Xvfb is not installed (scripts/install-deps.sh installs it): skipped"
        exit "$E2E_SKIP"
    fi
    local tool
    for tool in xdotool xclip import convert od setxkbmap; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/install-deps.sh installs it)"
    done
    E2E_TMP=$(mktemp -d)
    E2E_HELPER_PIDS=()
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM HUP
    e2e_start_xserver
}

e2e_kill() {  # pid: ends one process of ours, waiting briefly for it
    local pid=$1 i
    kill -0 "$pid" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null || true
    for i in $(seq 1 20); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
}

e2e_cleanup() {
    local pid
    [ -n "${E2E_PROG_PID:-}" ] && e2e_kill "$E2E_PROG_PID"
    for pid in "${E2E_HELPER_PIDS[@]}"; do e2e_kill "$pid"; done
    [ -n "${E2E_XVFB_PID:-}" ] && e2e_kill "$E2E_XVFB_PID"
    [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP"
    return 0
}

# Xvfb picks a free display number itself and writes it to the descriptor once it accepts
# connections, so neither a guessed number nor a sleep is needed.
e2e_start_xserver() {
    E2E_SCREEN_WIDTH=1024 E2E_SCREEN_HEIGHT=768
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN_WIDTH}x${E2E_SCREEN_HEIGHT}x24" -nolisten tcp -noreset \
        3>"$E2E_TMP/display" 2>"$E2E_TMP/xvfb.log" &
    E2E_XVFB_PID=$!
    local i
    for i in $(seq 1 100); do
        [ -s "$E2E_TMP/display" ] && break
        kill -0 "$E2E_XVFB_PID" 2>/dev/null || { cat "$E2E_TMP/xvfb.log" >&2; e2e_fail "Xvfb did not start"; }
        sleep 0.1
    done
    [ -s "$E2E_TMP/display" ] || e2e_fail "Xvfb did not report its display"
    export DISPLAY=":$(tr -d '\n' <"$E2E_TMP/display")"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
    # The private X server has no session bus; one started on demand would outlive the test.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null/no-session-bus
    e2e_note "Xvfb running on $DISPLAY"
}

e2e_run() {  # name program [args...]
    local name=$1
    shift
    local pipe="$E2E_TMP/$name.in"
    mkfifo "$pipe"
    E2E_LOG="$E2E_ARTIFACTS/$name.log"
    E2E_MARKS=0
    "$@" <"$pipe" >"$E2E_LOG" 2>"$E2E_ARTIFACTS/$name.err" &
    E2E_PROG_PID=$!
    exec {E2E_PROG_FD}>"$pipe"
    e2e_wait_for '^READY'
    e2e_mark
}

e2e_send() { echo "$*" >&"$E2E_PROG_FD"; }

e2e_wait_for() {  # regex: waits until a line of the log matches
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until grep -qE -- "$1" "$E2E_LOG"; do
        kill -0 "$E2E_PROG_PID" 2>/dev/null || e2e_fail "the program ended while waiting for /$1/"
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no line /$1/ within ${E2E_TIMEOUT}s"
        sleep 0.05
    done
}

e2e_open_segment() {  # the lines after the last mark
    awk '/^MARK /{n=0; next} {lines[n++]=$0} END{for(i=0;i<n;i++) print lines[i]}' "$E2E_LOG"
}

e2e_mark() {  # [regex]: waits for the regex in the open segment, then closes the segment
    if [ $# -gt 0 ]; then
        local deadline=$((SECONDS + E2E_TIMEOUT))
        until e2e_open_segment | grep -qE -- "$1"; do
            [ "$SECONDS" -lt "$deadline" ] || e2e_fail "no line /$1/ within ${E2E_TIMEOUT}s"
            sleep 0.05
        done
    fi
    E2E_MARKS=$((E2E_MARKS + 1))
    e2e_send "mark $E2E_MARKS"
    e2e_wait_for "^MARK $E2E_MARKS\$"
    E2E_SEGMENT=$(awk -v from="MARK $((E2E_MARKS - 1))" -v to="MARK $E2E_MARKS" '
        $0 == to {exit} inside {print} $0 == from {inside=1}' "$E2E_LOG")
    if [ "$E2E_MARKS" -eq 1 ]; then
        E2E_SEGMENT=$(awk '/^MARK 1$/{exit} {print}' "$E2E_LOG")
    fi
}

e2e_segment_lines() {  # regex: the closed segment's lines that match
    grep -E -- "$1" <<<"$E2E_SEGMENT" || true
}

e2e_expect_lines() {  # regex expected-text
    local actual
    actual=$(e2e_segment_lines "$1")
    if [ "$actual" != "$2" ]; then
        printf 'expected lines /%s/:\n%s\nactual:\n%s\nwhole segment:\n%s\n' \
            "$1" "$2" "$actual" "$E2E_SEGMENT" >&2
        e2e_fail "unexpected events"
    fi
}

e2e_expect_end() {  # pid status what: the process of ours ends within 5 s with that status
    local status=0 i
    for i in $(seq 1 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null && e2e_fail "$3 did not end"
    wait "$1" || status=$?
    [ "$status" -eq "$2" ] || e2e_fail "$3 ended with status $status"
}

e2e_stop() {
    e2e_send quit
    exec {E2E_PROG_FD}>&-
    e2e_expect_end "$E2E_PROG_PID" 0 "the program told to quit"
    E2E_PROG_PID=
}

# Fails after E2E_TIMEOUT, or at once when the program whose pid is in E2E_WATCH_PID ends. A
# condition that looks at the screen names its last screenshot in last_shot, kept as a PNG
# artefact when the wait fails.
e2e_wait_until() {  # what command...
    local deadline=$((SECONDS + E2E_TIMEOUT)) what=$1
    shift
    last_shot=
    until "$@"; do
        if [ -n "${E2E_WATCH_PID:-}" ] && ! kill -0 "$E2E_WATCH_PID" 2>/dev/null; then
            e2e_fail "the program ended while waiting: $what"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            [ -z "$last_shot" ] || e2e_save_png "$last_shot"
            e2e_fail "$what within ${E2E_TIMEOUT}s${last_shot:+ (see $last_shot.png)}"
        fi
        sleep 0.05
    done
}

e2e_screenshot() {  # shot: the X screen as raw RGB bytes, for e2e_pixel
    import -window root -depth 8 "rgb:$E2E_TMP/$1.rgb" || e2e_fail "cannot take a screenshot"
}

e2e_save_png() {  # shot: the shot as a PNG artefact, to be looked at
    convert -size "${E2E_SCREEN_WIDTH}x$E2E_SCREEN_HEIGHT" -depth 8 "rgb:$E2E_TMP/$1.rgb" \
        "$E2E_ARTIFACTS/$1.png" || e2e_fail "cannot write $1.png"
}

e2e_pixel() {  # shot x y: the colour at (x, y) as RRGGBB
    od -An -tx1 -j $((($3 * E2E_SCREEN_WIDTH + $2) * 3)) -N3 "$E2E_TMP/$1.rgb" | tr -d ' \n' |
        tr 'a-f' 'A-F'
}

# The X server draws asynchronously to the program's requests: pixels that are not yet right are
# looked at again on fresh screenshots for a while before the test fails. The last screenshot is
# kept as a PNG artefact.
e2e_expect_pixels() {  # shot "x y RRGGBB"...
    local shot=$1 deadline=$((SECONDS + 5)) spec x y rgb actual wrong
    shift
    while :; do
        e2e_screenshot "$shot"
        wrong=""
        for spec in "$@"; do
            read -r x y rgb <<<"$spec"
            actual=$(e2e_pixel "$shot" "$x" "$y")
            [ "$actual" = "$rgb" ] || wrong+=" ($x, $y) is $actual, not $rgb;"
        done
        if [ -z "$wrong" ] || [ "$SECONDS" -ge "$deadline" ]; then break; fi
        sleep 0.2
    done
    e2e_save_png "$shot"
    [ -z "$wrong" ] || e2e_fail "in $shot.png:$wrong"
}

e2e_expect_pixel() { e2e_expect_pixels "$1" "$2 $3 $4"; }  # shot x y RRGGBB

e2e_hex() { od -An -v -tx1 | tr -d ' \n'; }  # standard input as lower-case hex, repeated lines too

e2e_helper() {  # command...: a background helper stopped at the end
    # The helper must not hold the program's command pipe open, or the program never sees its
    # input end.
    if [ -n "${E2E_PROG_FD:-}" ]; then
        "$@" {E2E_PROG_FD}>&- &
    else
        "$@" &
    fi
    E2E_HELPER_PIDS+=($!)
}

e2e_offer_clipboard() {  # file: xclip serves the file's bytes as the clipboard until the end
    e2e_helper xclip -selection clipboard -i -quiet "$1" >/dev/null 2>&1
    local deadline=$((SECONDS + 10))
    until xclip -selection clipboard -o 2>/dev/null | cmp -s - "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "xclip did not take the clipboard"
        sleep 0.1
    done
}
