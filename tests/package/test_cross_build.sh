#!/usr/bin/env bash
# Configures and builds qlst for aarch64 with Debian's cross compiler, as a
# distribution's cross build does: the build runs nothing it built (CMake
# writes the default settings), so it goes through. The program is an
# AArch64 executable, and the settings file the same as the native build's.
#
# Usage: test_cross_build.sh BUILD_DIR (the build goes to BUILD_DIR/cross-aarch64)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$1/cross-aarch64
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
bash "$source_dir/scripts/install-test-deps.sh" g++-aarch64-linux-gnu file
rm -rf "$build"
cmake -S "$source_dir" -B "$build" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
  -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ >/dev/null
cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1 || { tail -n 40 "$build/build.log"; fail "the build"; }
description=$(file -b "$build/qlst")
echo "qlst: $description"
grep -q "ARM aarch64" <<<"$description" || fail "not an AArch64 program"
cmp "$build/qlst.cfg" "$1/qlst.cfg" || fail "the default settings differ from the native build's"
rm -rf "$build"
echo "cross build ok"
