#!/usr/bin/env bash
# Installs the Debian packages given, or by default what the build and the
# tests need; only the packages that are missing.
set -euo pipefail
packages=(cmake g++ googletest libgtest-dev python3-pyte python3-pytest faketime strace clang-14 libclang-rt-14-dev
  dpkg-dev debhelper file lintian mandoc g++-aarch64-linux-gnu git bash-completion zsh fish locales)
[ $# -eq 0 ] || packages=("$@")
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
