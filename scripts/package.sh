#!/usr/bin/env bash
# Builds the Debian package as a distribution would: a build of its own for
# the prefix /usr, without the tests, then cpack. Prints the package's path.
# The same commit gives the same bytes wherever it is built: the file times
# in the package are SOURCE_DATE_EPOCH, by default the last commit's time
# (outside a git checkout, the changelog's date).
#
# Usage: bash scripts/package.sh [build folder (default build-deb)] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-deb}"
shift $(($# > 0 ? 1 : 0))
bash scripts/install-test-deps.sh cmake g++ dpkg-dev file
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if [ -e .git ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  else
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -S Timestamp)
  fi
  export SOURCE_DATE_EPOCH
fi
cmake -S . -B "$build" -DCMAKE_INSTALL_PREFIX=/usr "$@" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$PWD/package" >/dev/null)
ls "$build"/package/*.deb
