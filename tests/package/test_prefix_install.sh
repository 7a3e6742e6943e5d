#!/usr/bin/env bash
# An ordinary user installs a build (made for the prefix /usr, whose
# default settings go to /etc) under prefixes in their home with cmake
# --install --prefix (as root the test runs as nobody, through setpriv;
# otherwise as the user it is): every file lands below the prefix, and the
# installed program lists at once with the default settings it finds in
# <prefix>/etc/xdg/qlst.
#
# Usage: test_prefix_install.sh BUILD_DIR (the scratch folder is BUILD_DIR/prefix-install)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$1/prefix-install
home=$scratch/home
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
rm -rf "$scratch"
mkdir -p "$home/work" "$scratch/no-system"
touch "$home/work/hello.txt"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
# A command as the user, in the folder given, with a home of its own and no
# system's settings in reach.
as() {
  local folder=$1
  shift
  (cd "$folder" && env -i HOME="$home" PATH=/usr/bin:/bin XDG_CONFIG_DIRS="$scratch/no-system" "${as_user[@]}" "$@")
}
if ! as "$home" test -w "$home" -a -r "$source_dir/CMakeLists.txt"; then
  echo "the user cannot reach $home or the sources"
  rm -rf "$scratch"
  exit 77
fi

as "$home" cmake -S "$source_dir" -B build -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
as "$home" cmake --build build -j "$(nproc)" >/dev/null
for prefix in "$home/.local" "$home/other"; do
  as "$home" cmake --install build --prefix "$prefix" >/dev/null || fail "the install under $prefix"
  outside=$(grep -v "^$prefix/" "$home/build/install_manifest.txt" || true)
  [ -z "$outside" ] || fail "installed outside the prefix $prefix:"$'\n'"$outside"
  [ -f "$prefix/etc/xdg/qlst/qlst.cfg" ] || fail "no default settings in $prefix/etc/xdg/qlst"
  listing=$(as "$home/work" "$prefix/bin/qlst" /p) || fail "the program installed under $prefix: $listing"
  grep -q "hello" <<<"$listing" || fail "the listing has no hello.txt: $listing"
done
rm -rf "$scratch"
echo "prefix install ok"
