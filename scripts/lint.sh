#!/usr/bin/env bash
# Static checks: clang-format (the tree must be formatted), clang-tidy with
# the checks of .clang-tidy, and cppcheck. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-test-deps.sh clang-format clang-tidy cppcheck
mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"
cmake -S . -B build-lint -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DBUILD_TESTING=OFF -DQLST_WERROR=ON >/dev/null
cmake --build build-lint -j "$(nproc)" >/dev/null
mapfile -t units < <(git ls-files 'src/*.cpp')
echo "clang-tidy: ${#units[@]} files"
# clang-tidy counts the warnings it left out on stderr; only findings matter.
printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p build-lint --quiet 2>&1 |
  { grep -v "warnings\? generated\.$" || true; }
echo "cppcheck"
cppcheck --enable=warning,performance,portability --inline-suppr --error-exitcode=1 \
  --std=c++20 -I src --quiet src
echo "lint ok"
