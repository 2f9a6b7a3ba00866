#!/usr/bin/env bash
# Installs what is needed, builds Quorvane and its tests, and runs them: the formatting check, the
# ordinary build with GCC (with the end-to-end tests), the AddressSanitizer +
# UndefinedBehaviorSanitizer build with Clang and a short run of its fuzz targets, and the tests
# labelled cross-thread under ThreadSanitizer (also built with Clang). Warnings are errors here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

jobs=$(nproc)
export QUORVANE_WERROR=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/scripts/sanitizers/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=suppressions=$root/scripts/sanitizers/tsan.supp:halt_on_error=1:second_deadlock_stack=1
status=0

echo "== checking the formatting"
bash "$root/scripts/check-format.sh" || status=1
bash "$root/scripts/check-layers.sh" || status=1

for flavour in release asan; do
  echo "== building ($flavour)"
  "$root/scripts/build.sh" "$flavour" -j "$jobs"
  echo "== testing ($flavour)"
  ctest --test-dir "$root/build/$flavour" --output-on-failure -j "$jobs" || status=1
done

# Each target starts from the inputs it found before (kept in build/asan/fuzz), with no seed of
# its own: libFuzzer's mutations reach line breaks within seconds. The reader's inputs are as long
# as a few of its 16 KB chunks from the start, so that breaks fall on chunk edges. The two run side
# by side, each on one core.
echo "== fuzzing (asan)"
fuzz() {  # target options...
  local target=$1 folder="$root/build/asan/fuzz"
  shift
  mkdir -p "$folder/$target.corpus"
  if ! "$folder/$target" -max_total_time=20 -print_final_stats=1 -artifact_prefix="$folder/" "$@" \
    "$folder/$target.corpus" >"$folder/$target.log" 2>&1; then
    tail -n 60 "$folder/$target.log"
    echo "$target failed: the input that shows it is in $folder (crash-*, leak-* or timeout-*)"
    return 1
  fi
  grep -E '^stat::number_of_executed_units' "$folder/$target.log" | sed "s/^/$target: /"
}
fuzz fuzz_text_store &
store=$!
fuzz fuzz_text_file_reader -max_len=40000 -len_control=0 &
reader=$!
wait "$store" || status=1
wait "$reader" || status=1

echo "== building (tsan)"
"$root/scripts/build.sh" tsan -j "$jobs" --target cross_thread_tests
echo "== testing (tsan)"
ctest --test-dir "$root/build/tsan" --output-on-failure -j "$jobs" -L cross-thread || status=1
exit $status
