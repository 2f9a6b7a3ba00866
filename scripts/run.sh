#!/usr/bin/env bash
# Installs what is needed, builds Quorvane and starts it on the display, with every argument given
# (the files to edit). Without a display it starts a virtual one (Xvfb), says which, and ends it
# when the program ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release -j "$(nproc)" --target quorvane

program="$root/build/release/quorvane"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

# Xvfb picks a free display number itself and writes it once it accepts connections, so a
# display already in use is never taken and no guessed wait is needed.
xvfb_dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xvfb_dir/display" \
  2>"$xvfb_dir/xvfb.log" &
xvfb=$!
stop_xvfb() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$xvfb_dir"
}
trap stop_xvfb EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for _ in $(seq 1 100); do
  [ -s "$xvfb_dir/display" ] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    cat "$xvfb_dir/xvfb.log" >&2
    echo "Xvfb could not start a virtual display." >&2
    exit 1
  fi
  sleep 0.1
done
[ -s "$xvfb_dir/display" ] || { echo "Xvfb did not report its display." >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$xvfb_dir/display")"
echo "No display found (DISPLAY is not set). Started a virtual X display with Xvfb on $DISPLAY."
echo "Nothing shows it on a screen: to see and use the window, run this command in a desktop session."
echo "Press Ctrl+C here to stop the program and its virtual display."

# The program runs in the background so that a signal to this script ends it and the display
# at once, instead of waiting for the program to end on its own.
"$program" "$@" &
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null || true; exit 130' INT
trap 'kill "$program_pid" 2>/dev/null || true; exit 143' TERM
status=0
wait "$program_pid" || status=$?
exit "$status"
