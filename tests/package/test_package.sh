#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and runs the
# program from there: the help screen, and a listing that finds the default
# settings beside the binary through PATH.
set -euo pipefail
build_dir=$1
scratch=$(mktemp -d "$build_dir/package-tmp.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# Sealed: no settings of the machine's or the user's are found or written.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_CONFIG_DIRS=$scratch/xdg
(cd "$build_dir" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/*.deb)
# Outputs are taken whole before they are searched: a grep -q that ends at
# its first match would otherwise cut the writer off (SIGPIPE), which
# pipefail reports as a failure.
info=$(dpkg-deb --info "$deb")
grep -q "Package: qlst" <<<"$info"
dpkg -x "$deb" "$scratch/root"
bin=$scratch/root/usr/bin
test -x "$bin/qlst"
test "$(stat -c %s "$bin/qlst.cfg")" -eq 82
test -f "$scratch/root/usr/share/man/man1/qlst.1"
help=$("$bin/qlst" /?)
grep -q "SYNTAX:  QLST" <<<"$help"
mkdir "$scratch/work" && touch "$scratch/work/hello.txt"
listing=$(cd "$scratch/work" && PATH="$bin:/usr/bin:/bin" "$bin/qlst" /p)
grep -q "hello" <<<"$listing"
echo "package ok"
