#!/usr/bin/env bash
# Builds the Debian package from two fresh clones of the last commit, in
# folders of other names and depths, both ways: with scripts/package.sh, and
# with dpkg-buildpackage (the first clone running the tests as a
# distribution's build does, the second with nocheck). Each way must give
# the same bytes from both clones. dpkg-buildpackage's package is checked
# with lintian, for its files (one changelog) and for the C++ runtime linked
# shared. Everything, dpkg-buildpackage's outputs beside each clone among it,
# stays in the scratch folder, which is removed when the test passes.
#
# Usage: test_reproducible.sh BUILD_DIR (the scratch folder is BUILD_DIR/package-repro)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
if ! git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null; then
  echo "not a git checkout: nothing to clone"
  exit 77
fi
scratch=$1/package-repro
rm -rf "$scratch"
mkdir -p "$scratch/tmp" "$scratch/home"
export TMPDIR=$scratch/tmp HOME=$scratch/home
unset SOURCE_DATE_EPOCH DEB_BUILD_OPTIONS DEB_BUILD_PROFILES
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
bash "$source_dir/scripts/install-test-deps.sh" debhelper dpkg-dev lintian git

clones=("$scratch/one/qlst" "$scratch/second/deeper/qlst-clone")
for clone in "${clones[@]}"; do
  mkdir -p "$clone"
  git -C "$clone" init -q
  git -C "$clone" fetch -q "$source_dir" HEAD
  git -C "$clone" checkout -q --detach FETCH_HEAD
done
commit_time=$(git -C "${clones[0]}" log -1 --format=%ct)

# The same bytes from both clones; prints the checksums.
same() {
  local what=$1 first=$2 second=$3
  sha256sum "$first" "$second" | sed "s|$scratch/||"
  [ "$(sha256sum <"$first")" = "$(sha256sum <"$second")" ] || fail "$what differs between the clones"
}

# scripts/package.sh: the file times are the last commit's.
debs=()
for clone in "${clones[@]}"; do
  debs+=("$clone/$(bash "$clone/scripts/package.sh")")
done
same "scripts/package.sh's package" "${debs[@]}"
dpkg-deb -x "${debs[0]}" "$scratch/cpack-root"
[ "$(stat -c %Y "$scratch/cpack-root/usr/bin/qlst")" = "$commit_time" ] || fail "file times are not the commit's"

# dpkg-buildpackage, with the tests and without.
build_options=("" "nocheck")
for k in 0 1; do
  log=${clones[k]%/*}/build.log
  (cd "${clones[k]}" && DEB_BUILD_OPTIONS=${build_options[k]} dpkg-buildpackage -us -uc -b -J"$(nproc)") >"$log" 2>&1 ||
    { tail -n 60 "$log"; fail "dpkg-buildpackage ${build_options[k]}"; }
done
grep -q "100% tests passed" "${clones[0]%/*}/build.log" || fail "the first build ran no tests"
! grep -q "tests passed" "${clones[1]%/*}/build.log" || fail "nocheck ran the tests"
version=$(dpkg-parsechangelog -l "${clones[0]}/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
for package in qlst qlst-dbgsym; do
  same "dpkg-buildpackage's $package" "${clones[0]%/*}/${package}_${version}_$arch.deb" \
    "${clones[1]%/*}/${package}_${version}_$arch.deb"
done

changes=${clones[0]%/*}/qlst_${version}_$arch.changes
status=0
report=$(lintian --fail-on error,warning --display-info --suppress-tags initial-upload-closes-no-bugs "$changes" 2>&1) ||
  status=$?
report=$(grep -v "^running with root privileges" <<<"$report" || true)
[ -z "$report" ] || printf 'lintian:\n%s\n' "$report"
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings"

root=$scratch/dpkg-root
dpkg-deb -x "${clones[0]%/*}/qlst_${version}_$arch.deb" "$root"
docs=$(cd "$root/usr/share/doc/qlst" && ls)
[ "$docs" = $'changelog.gz\ncopyright' ] || fail "the documentation folder holds:"$'\n'"$docs"
readelf -d "$root/usr/bin/qlst" | grep -q "NEEDED.*libstdc++" || fail "the C++ runtime is not linked shared"
[ "$("$root/usr/bin/qlst" --version)" = "qlst $version" ] || fail "--version is not the package's"
rm -rf "$scratch"
echo "reproducible ok"
