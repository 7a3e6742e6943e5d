#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each one for
# the given number of seconds (default 60), starting from its seed corpus in
# tests/fuzz/corpus. Fails when any target finds a crash, a broken
# check, a hang or runaway memory; the input that did it is kept in
# build-fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash scripts/install-test-deps.sh
build=build-fuzz
CXX="${CXX_FUZZ:-clang++-14}" cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQLST_FUZZ=ON -DBUILD_TESTING=OFF -DQLST_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_targets
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts"
status=0
for seeds in tests/fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  binary="$build/tests/fuzz/fuzz_$target"
  # New inputs go to the corpus in the build directory, never to the seeds.
  work="$build/corpus/$target"
  mkdir -p "$work"
  echo "== fuzz_$target for ${seconds} s"
  log="$build/artifacts/fuzz_$target.log"
  if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" "$work" "$seeds" >"$log" 2>&1; then
    grep -E '^Done [0-9]+ runs' "$log" || true
  else
    status=1
    echo "fuzz_$target FAILED; the end of its log ($log):"
    tail -n 40 "$log"
  fi
done
exit "$status"
