#!/usr/bin/env bash
# Installs what the tests need, builds qlst and runs every test through ctest.
# With --sanitize the build and the tests run under ASan and UBSan; with
# --tsan the unit tests (the directory search's threads among them) are
# built and run under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-test-deps.sh
build=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLST_WERROR=ON -DBUILD_TESTING=ON)
tests=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  options+=(-DQLST_SANITIZE=ON)
  # The tests that make builds of their own do not change with this build.
  tests=(--label-exclude own_build)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
if [ "${1:-}" = "--tsan" ]; then
  export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLST_WERROR=ON -DBUILD_TESTING=ON -DQLST_TSAN=ON >/dev/null
  cmake --build build-tsan -j "$(nproc)" --target qlst_unit_tests
  build-tsan/tests/qlst_unit_tests --gtest_brief=1
  exit
fi
cmake -S . -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "${tests[@]}"
