#!/usr/bin/env bash
# Builds the Debian package as scripts/package.sh does, with GoogleTest out
# of reach (a plain build needs no tests), checks it with lintian, unpacks it
# into a scratch root and checks every file's place, the versions and the
# manual page (mandoc -Tlint), then runs the installed program from there
# with a HOME, XDG folders and PATH of its own.
#
# Usage: test_package.sh BUILD_DIR (the scratch folder is BUILD_DIR/package-test)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$1/package-test
rm -rf "$scratch"
mkdir -p "$scratch/tmp"
export TMPDIR=$scratch/tmp
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

deb=$(bash "$source_dir/scripts/package.sh" "$scratch/build" --no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)

# No error or warning, and every hardening flag in place.
status=0
report=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || status=$?
report=$(grep -v "^running with root privileges" <<<"$report" || true)
[ -z "$report" ] || printf 'lintian:\n%s\n' "$report"
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings"
! grep -q "hardening" <<<"$report" || fail "lintian reports missing hardening"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$scratch/control"
expected="etc/xdg/qlst/qlst.cfg
usr/bin/qlst
usr/share/bash-completion/completions/qlst
usr/share/doc/qlst/changelog.gz
usr/share/doc/qlst/copyright
usr/share/fish/vendor_completions.d/qlst.fish
usr/share/man/man1/qlst.1.gz
usr/share/zsh/vendor-completions/_qlst"
files=$(cd "$root" && find . -type f -printf '%P\n' | sort)
[ "$files" = "$expected" ] || fail "the package holds:"$'\n'"$files"
[ "$(cat "$scratch/control/conffiles")" = /etc/xdg/qlst/qlst.cfg ] || fail "conffiles"
[ "$(stat -c %s "$root/etc/xdg/qlst/qlst.cfg")" -eq 82 ] || fail "the default settings are not 82 bytes"
manual=$(zcat "$root/usr/share/man/man1/qlst.1.gz")
grep -q "^\.TH QLST 1 [0-9-]* \"qlst $(dpkg-deb -f "$deb" Version)\"" <<<"$manual" || fail "manual page"
mandoc -Tlint "$source_dir/docs/qlst.1" || fail "mandoc -Tlint finds fault with the manual page"
changelog_version=$(zcat "$root/usr/share/doc/qlst/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$(dpkg-deb -f "$deb" Version)" ] || fail "changelog version $changelog_version"

# The installed program, sealed off from the machine's settings.
home=$scratch/home
mkdir -p "$home" "$scratch/work"
touch "$scratch/work/hello.txt"
run() {
  (cd "$scratch/work" && env -i HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_CONFIG_DIRS="$root/etc/xdg" PATH="$root/usr/bin" "$root/usr/bin/qlst" "$@")
}
[ "$(run --version)" = "qlst $(dpkg-deb -f "$deb" Version)" ] || fail "--version gives $(run --version)"
help=$(run /?)
grep -q "SYNTAX:  QLST" <<<"$help" || fail "help screen"
# The default settings found where the package put them.
listing=$(run /p) || fail "listing: $listing"
grep -q "hello" <<<"$listing" || fail "listing without hello.txt: $listing"
rm -rf "$scratch"
echo "package ok"
