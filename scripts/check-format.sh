#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format makes of it, and names it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "Formatting differs: run clang-format -i on the files named above." >&2
  exit 1
fi
echo "formatting: ${#files[@]} files as clang-format makes them"
