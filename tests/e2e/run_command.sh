#!/usr/bin/env bash
# The README's run command, as a newcomer types it, from the top of the source tree and with no
# display: it builds the program, starts a virtual display, opens the file named after it there,
# says what can be done and how to stop it, and when the program is closed, or Ctrl+C pressed, it
# ends and takes the virtual display with it. It runs in a copy of the sources (without their
# build folders and history), so that its build is a newcomer's and the checkout the tests run
# from gets nothing new.
#
# usage: run_command.sh ARTIFACT_DIR SOURCE_DIR
set -euo pipefail
artifacts=$1 source_dir=$2
mkdir -p "$artifacts"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done

work=$(mktemp -d)
log="$artifacts/run_command.log"
run_pid=
cleanup() {
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then kill "$run_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "---- $log" >&2
  tail -n 40 "$log" >&2
  exit 1
}

printf 'first line\r\n' >"$work/notes.txt"
mkdir "$work/checkout"
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/checkout" -xf -
cd "$work/checkout"

# Starts the run command as a terminal starts a command, in a process group of its own that gets
# Ctrl+C, and waits until its program's window shows on the virtual display it names.
start_run_command() {
  set -m
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null/no-session-bus \
    bash scripts/run.sh "$work/notes.txt" >"$log" 2>&1 &
  run_pid=$!
  set +m

  # Building may take a while on a fresh clone; the window must show soon after the display does.
  display=
  for _ in $(seq 1 6000); do
    display=$(sed -n 's/.*Xvfb on \(:[0-9]*\)\..*/\1/p' "$log" | head -n 1)
    [ -n "$display" ] && break
    kill -0 "$run_pid" 2>/dev/null || fail "the run command ended before starting a display"
    sleep 0.1
  done
  [ -n "$display" ] || fail "the run command did not say which display it started"
  echo "-- the run command started a virtual display on $display"

  window=
  for _ in $(seq 1 150); do
    window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Quorvane' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    kill -0 "$run_pid" 2>/dev/null || fail "the program ended before its window showed"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window of the program showed on $display"
  echo "-- the program's window shows on $display"
}

expect_run_command_ended() {  # status
  local status=0
  for _ in $(seq 1 100); do
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$run_pid" 2>/dev/null && fail "the run command did not end"
  wait "$run_pid" || status=$?
  run_pid=
  [ "$status" -eq "$1" ] || fail "the run command ended with status $status, not $1"
  if DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1; then
    fail "the virtual display $display outlived the program"
  fi
}

start_run_command
# What it advises is what can be done: nothing serves the virtual display to a viewer.
grep -q "run this command in a desktop session" "$log" ||
  fail "the run command does not say how to see the window"
if grep -qi "vnc" "$log"; then fail "the run command advises a VNC viewer, but none is served"; fi

# Closing the main window with the system menu's key ends an unchanged editor without a question.
# The display may go with the program before xdotool has said goodbye to it.
DISPLAY=$display xdotool key alt+F4 2>/dev/null || true
expect_run_command_ended 0
echo "-- the program and its virtual display ended cleanly"

# Ctrl+C, as the run command says, stops the program and takes the virtual display with it.
start_run_command
grep -q "Ctrl+C" "$log" || fail "the run command does not say how to stop it"
kill -INT -- "-$run_pid"
expect_run_command_ended 130
echo "-- Ctrl+C stopped the program and its virtual display"
