#!/usr/bin/env bash
# Shared set-up of ./play and ./test: install what is missing, build, make the game data.
# Sourced with the repo root as the working folder and one argument: "game" (the game,
# its data tools and their packages) or "test" (everything, tests included).
set -euo pipefail

setup_for=${1:-game}

# The packages the build needs are the source package's Build-Depends, named in
# debian/control only: those marked <!nocheck> are the unit tests' own.
build_depends() {
  sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://;/^[^ ]/!p}' debian/control |
    tr ',' '\n' | sed 's/([^)]*)//; s/^ *//; s/ *$//' | grep -v '^debhelper-compat' |
    grep -v '^$' | { if [ "$1" = tests ]; then grep '<!nocheck>'; else grep -v '<'; fi; } |
    sed 's/ *<.*//'
}
mapfile -t game_packages < <(build_depends game)
game_packages+=(build-essential)
mapfile -t unit_test_packages < <(build_depends tests)
test_packages=(
  "${unit_test_packages[@]}" libbenchmark-dev valgrind
  xvfb xdotool libxtst-dev libxdamage-dev faketime
  clang libclang-rt-14-dev
  dpkg-dev debhelper devscripts lintian desktop-file-utils appstream x11-utils
  openbox
)
packages=("${game_packages[@]}")
if [ "$setup_for" = test ]; then packages+=("${test_packages[@]}"); fi

# One query for the whole list: each package's name and status, or an error line.
missing=()
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
for p in "${packages[@]}"; do
  if ! grep -qx "$p install ok installed" <<<"$installed"; then missing+=("$p"); fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build_type=${ENCLOSE_BUILD_TYPE:-RelWithDebInfo}
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
fi
if [ "$setup_for" = test ]; then
  if ! grep -qx 'ENCLOSE_BUILD_TESTS:BOOL=ON' build/CMakeCache.txt; then
    cmake -S . -B build -DENCLOSE_BUILD_TESTS=ON >/dev/null
  fi
  cmake --build build --parallel "$(nproc)" -- --no-print-directory
else
  cmake --build build --parallel "$(nproc)" --target enclose game_data -- --no-print-directory
fi
