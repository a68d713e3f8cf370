#!/usr/bin/env bash
# Installs the Debian packages that the builds, tests and demo need. Idempotent: packages that are
# already installed are skipped, so a second run costs only a dpkg query.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format clang-tidy
  libboost-dev libgtest-dev googletest
  g++-mingw-w64-x86-64-posix wine64
  freerdp2-x11 freerdp2-dev libwinpr2-dev xvfb openssl python3 gnuplot-nox
  # The fuzz preset's compiler, and libFuzzer with clang's sanitizer runtimes (clang only
  # recommends them).
  clang libclang-rt-14-dev
  # The locale sources that localedef makes the Linux tests' German locale from.
  locales
  # The packages: wixl makes the MSI, lintian checks the Debian package, dpkg-shlibdeps (dpkg-dev)
  # computes its dependencies, man renders its manual pages.
  wixl lintian dpkg-dev man-db
  # osslsigncode signs the Windows packages (when asked) and verifies them in the tests.
  osslsigncode
  # The SDK: llvm-dlltool makes the C interface's import library for MSVC, llvm-nm reads it.
  llvm
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
