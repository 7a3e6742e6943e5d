#!/usr/bin/env bash
# Builds the Debian package as a distribution would: a build of its own for
# the prefix /usr, without the tests, then cpack. Prints the package's path.
#
# Usage: bash scripts/package.sh [build folder (default build-deb)] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-deb}"
shift $(($# > 0 ? 1 : 0))
bash scripts/install-test-deps.sh cmake g++ dpkg-dev file
cmake -S . -B "$build" -DCMAKE_INSTALL_PREFIX=/usr "$@" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$PWD/package" >/dev/null)
ls "$build"/package/*.deb
