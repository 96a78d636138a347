#!/usr/bin/env bash
# Installs what is missing, builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them through CTest; then builds the tests of the
# threaded code (the analysis and the calculation run) with ThreadSanitizer and runs them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
build="$here/build/test"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_SANITIZE=ON -DKV_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

# ThreadSanitizer: the simplex's row team and the load combinations solved side by side.
# Only the two test programs are built, and only their tests (label tsan) run. The sweep
# of 1000 inputs (Inputs/SweepShard) is left out here: it solves its inputs one after
# another through the same solver, so its threads are those the other tests run, and
# under ThreadSanitizer it would take over half an hour of CPU; the build above runs it.
tsan="$here/build/tsan"
cmake -S "$here" -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_TSAN=ON -DKV_BUILD_TESTS=ON >/dev/null
cmake --build "$tsan" -j"$(nproc)" --target kv_analysis_tests kv_calc_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir "$tsan" --output-on-failure -j"$(nproc)" -L tsan -E '^Inputs/SweepShard\.'
