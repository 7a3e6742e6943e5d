#!/usr/bin/env bash
# Installs what the tests need, builds qlst and runs every test through ctest.
# With --sanitize the build and the tests run under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-test-deps.sh
build=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLST_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  options+=(-DQLST_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake -S . -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
