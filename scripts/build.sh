#!/usr/bin/env bash
# Configures and builds one flavour of Quorvane.
#   scripts/build.sh [release|asan|tsan] [cmake --build arguments...]
# The release flavour is built with GCC, the sanitizer flavours with Clang, so that the test
# command exercises both compilers without a build of its own for each; the asan flavour also
# builds the libFuzzer targets. QUORVANE_WERROR=ON|OFF in the environment sets whether warnings are
# errors (the test command sets it); without it the build keeps what it was configured with (off
# for a new build). A compiler cache (ccache) is used when one is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}
shift || true

clang=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
case "$flavour" in
  release) dir=build/release; options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) dir=build/asan; options=(-DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_FUZZ=ON "${clang[@]}") ;;
  tsan) dir=build/tsan; options=(-DCMAKE_BUILD_TYPE=Debug -DQUORVANE_TSAN=ON "${clang[@]}") ;;
  *) echo "unknown build flavour '$flavour' (release, asan or tsan)" >&2; exit 2 ;;
esac
if [ -n "${QUORVANE_WERROR:-}" ]; then options+=("-DQUORVANE_WERROR=$QUORVANE_WERROR"); fi
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths inside the checkout are hashed relative to it, so that another clone of the same sources
  # (a fresh CI clone, the run command's own test) finds what this one compiled; its debug
  # information then names the build folder of whichever clone compiled first.
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
fi

cmake -S "$root" -B "$root/$dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$root/$dir" "$@"
