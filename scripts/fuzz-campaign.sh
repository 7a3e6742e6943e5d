#!/usr/bin/env bash
# The long fuzzing campaign, run by hand: each libFuzzer target (built by
# scripts/fuzz.sh in build-fuzz) for at least the given number of executions
# (default 10,000,000), spread over parallel jobs (default: the CPUs less
# two). New inputs collect in build-fuzz/campaign/<target>; only those that
# add coverage to the seeds are then copied into tests/fuzz/corpus/<target>.
# Prints one Markdown row per target: executions, jobs, coverage (cov / ft)
# of the seeds afterwards, seeds kept, and whether anything was found.
#
# Usage: bash scripts/fuzz-campaign.sh [executions] [jobs] [target...]
# FUZZ_EXTRA holds further libFuzzer flags (for example -max_len=64).
set -euo pipefail
cd "$(dirname "$0")/.."
executions="${1:-10000000}"
jobs="${2:-$(($(nproc) > 3 ? $(nproc) - 2 : 1))}"
shift $(($# < 2 ? $# : 2))
build=build-fuzz
bash scripts/fuzz.sh 1 >/dev/null  # builds the targets and checks that each runs
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
runs=$(((executions + jobs - 1) / jobs))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in tests/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

coverage() {  # cov / ft of a corpus, from a pass over it that fuzzes nothing
  "$1" -runs=0 "$2" 2>&1 | sed -n 's/.*INITED cov: \([0-9]*\) ft: \([0-9]*\).*/\1 \/ \2/p' | tail -n 1
}

echo "| Target | Executions | Jobs / workers | Coverage (cov / ft) | Seeds kept | Found |"
echo "|---|---|---|---|---|---|"
for target in "${targets[@]}"; do
  binary="$build/tests/fuzz/fuzz_$target"
  seeds="tests/fuzz/corpus/$target"
  work="$build/campaign/$target"
  logs="$build/campaign/logs-$target"
  rm -rf "$work" "$logs"
  mkdir -p "$work" "$logs" "$build/artifacts"
  found="nothing"
  # shellcheck disable=SC2086
  if ! (cd "$logs" && "$OLDPWD/$binary" ${FUZZ_EXTRA:-} -jobs="$jobs" -workers="$jobs" -runs="$runs" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$OLDPWD/$build/artifacts/$target-" \
      "$OLDPWD/$work" "$OLDPWD/$seeds" >/dev/null 2>&1); then
    found="see $build/artifacts"
  fi
  done_runs=$(cat "$logs"/fuzz-*.log | sed -n 's/^Done \([0-9]*\) runs.*/\1/p' | paste -sd+ - | bc)
  # The inputs that add coverage to the seeds: merged into a copy of them.
  kept="$build/campaign/kept-$target"
  rm -rf "$kept"
  cp -r "$seeds" "$kept"
  before=$(ls "$kept" | wc -l)
  "$binary" -merge=1 "$kept" "$work" >/dev/null 2>&1
  added=0
  for input in "$kept"/*; do
    name="$(basename "$input")"
    if [ ! -e "$seeds/$name" ]; then
      cp "$input" "$seeds/campaign-$name"
      added=$((added + 1))
    fi
  done
  rm -rf "$kept"
  printf '| `fuzz_%s` | %s | %s / %s | %s | %s of %s | %s |\n' "$target" "$done_runs" "$jobs" "$jobs" \
    "$(coverage "$binary" "$seeds")" "$added" "$((before + added))" "$found"
done
