#!/usr/bin/env bash
# Installs what is needed, builds Quorvane and its tests, and runs them: the formatting check, the
# ordinary build, the AddressSanitizer + UndefinedBehaviorSanitizer build, and the cross-thread
# tests under ThreadSanitizer. Warnings are errors here.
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

# Only the tests whose windows, queues or jobs live on more than one thread need this build: the
# core's, the dialogs', the clipboard's, the kernel's threads and semaphores, the profile's, and
# the print job's, which prints on a thread of its own.
cross_thread='^(MessagingTest|CrossThreadStateTest|WindowLifecycleTest|FocusTest|InputTest|PaintingTest|PresentationSpaceHandles|DialogBoxTest|MessageBoxTest|ClipboardTest|HeadlessComposition|DosThreads|DosMutexSemaphores|SystemProfileWithoutScheduler|PdfPrinter|MemorySpace|PrintJobPages|PrintJobThroughCups)\.'
echo "== building (tsan)"
"$root/scripts/build.sh" tsan -j "$jobs" --target pm_tests print_tests
echo "== testing (tsan)"
ctest --test-dir "$root/build/tsan" --output-on-failure -j "$jobs" \
  -R "$cross_thread" || status=1
exit $status
