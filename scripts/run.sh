#!/usr/bin/env bash
# Installs what is needed, builds Quorvane and starts it on the display, with the arguments given
# (a file to edit). Without a display it starts a virtual one (Xvfb) and says so.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release -j "$(nproc)" quorvane

program="$root/build/release/quorvane"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY is not set). Starting a virtual X display with Xvfb on :99."
  echo "To see the window, run this command in a desktop session, or attach a VNC viewer to :99."
  Xvfb :99 -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  export DISPLAY=:99
  sleep 1
fi
"$program" "$@"
