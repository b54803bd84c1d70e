#!/usr/bin/env bash
# Builds Quandor and its tests with Clang under AddressSanitizer and UndefinedBehaviorSanitizer,
# with the solver's own checks on, and runs the tests but the slow ones. A sanitizer's report ends
# the test that made it. Installs what is missing (Clang too) as scripts/test.sh does.
# Usage: scripts/test-sanitizers.sh [BUILD_DIR]    (BUILD_DIR defaults to ./build/sanitizers)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/sanitizers}
scripts/install-deps.sh clang

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DQUANDOR_SOLVER_CHECKS=ON
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS=abort_on_error=0:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1
# The sanitizers slow the tests several times over: their waits for a hang get room to match,
# and so does Qt Test's limit on one test function (300 s unless told).
export QUANDOR_TEST_TIME_SCALE=5
export QTEST_FUNCTION_TIMEOUT=$((300000 * QUANDOR_TEST_TIME_SCALE))
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE slow
