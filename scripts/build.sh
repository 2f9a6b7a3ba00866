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

case "$flavour" in
  release) dir=build/release; cc=gcc cxx=g++; options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) dir=build/asan; cc=clang cxx=clang++; options=(-DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_FUZZ=ON) ;;
  tsan) dir=build/tsan; cc=clang cxx=clang++; options=(-DCMAKE_BUILD_TYPE=Debug -DQUORVANE_TSAN=ON) ;;
  *) echo "unknown build flavour '$flavour' (release, asan or tsan)" >&2; exit 2 ;;
esac

# CMake cannot change the compiler of a configured folder: one configured with another compiler is
# set up afresh, and the compiler is named only to a fresh one.
cache="$root/$dir/CMakeCache.txt"
compiler_of() { realpath "$(command -v "$1")" 2>/dev/null || true; }
if [ -f "$cache" ]; then
  configured=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")
  if [ "$(compiler_of "$configured")" != "$(compiler_of "$cxx")" ]; then
    rm -rf "$cache" "$root/$dir/CMakeFiles"
  fi
fi
if [ ! -f "$cache" ]; then options+=("-DCMAKE_C_COMPILER=$cc" "-DCMAKE_CXX_COMPILER=$cxx"); fi

if [ -n "${QUORVANE_WERROR:-}" ]; then options+=("-DQUORVANE_WERROR=$QUORVANE_WERROR"); fi
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths inside the checkout are hashed relative to it, so that another clone of the same sources
  # (a fresh CI clone, the run command's own test) finds what this one compiled; its debug
  # information then names the build folder of whichever clone compiled first.
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
else
  options+=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
fi

cmake -S "$root" -B "$root/$dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$root/$dir" "$@"
