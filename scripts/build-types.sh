#!/usr/bin/env bash
# Builds qlst and its tests as a user or a distribution would, without
# -Werror: every build type given (default Release) with g++ and clang++.
# Fails when a build fails; prints each build's warnings, if any.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-test-deps.sh
types=("$@")
[ ${#types[@]} -gt 0 ] || types=(Release)
for type in "${types[@]}"; do
  for cxx in g++ clang++-14; do
    build="build-types/$type-$cxx"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$type" -DCMAKE_CXX_COMPILER="$cxx" -DBUILD_TESTING=ON >/dev/null
    log="$build/build.log"
    cmake --build "$build" -j "$(nproc)" >"$log" 2>&1 || { tail -n 40 "$log"; exit 1; }
    warnings=$(grep -c "warning:" "$log" || true)
    echo "$type with $cxx: built, $warnings warnings"
    grep "warning:" "$log" || true
  done
done
