#!/usr/bin/env bash
# Configures and builds one flavour of Quorvane.
#   scripts/build.sh [release|asan|tsan] [cmake --build arguments...]
# QUORVANE_WERROR=ON|OFF in the environment sets whether warnings are errors (the test command
# sets it); without it the build keeps what it was configured with (off for a new build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}
shift || true

case "$flavour" in
  release) dir=build/release; options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) dir=build/asan; options=(-DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON) ;;
  tsan) dir=build/tsan; options=(-DCMAKE_BUILD_TYPE=Debug -DQUORVANE_TSAN=ON) ;;
  *) echo "unknown build flavour '$flavour' (release, asan or tsan)" >&2; exit 2 ;;
esac
if [ -n "${QUORVANE_WERROR:-}" ]; then options+=("-DQUORVANE_WERROR=$QUORVANE_WERROR"); fi

cmake -S "$root" -B "$root/$dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$root/$dir" "$@"
