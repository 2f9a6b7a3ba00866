#!/usr/bin/env bash
# Installs what is needed, builds Quorvane and its tests, and runs them: the ordinary build and
# the AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

jobs=$(nproc)
status=0
for flavour in release asan; do
  echo "== building ($flavour)"
  "$root/scripts/build.sh" "$flavour" -j "$jobs"
  echo "== testing ($flavour)"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export LSAN_OPTIONS=suppressions=$root/scripts/sanitizers/lsan.supp
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export TSAN_OPTIONS=suppressions=$root/scripts/sanitizers/tsan.supp
  if ! ctest --test-dir "$root/build/$flavour" --output-on-failure -j "$jobs"; then
    status=1
  fi
done
exit $status
