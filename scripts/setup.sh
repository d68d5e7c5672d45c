#!/usr/bin/env bash
# Shared set-up of ./play and ./test: install what is missing, build, make the game data.
# Sourced with the repo root as the working folder.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  liballegro4-dev libloadpng4-dev libjpgalleg4-dev
  libfreetype-dev fonts-dejavu-core
  libgtest-dev libbenchmark-dev valgrind
  xvfb xdotool libx11-dev libxtst-dev faketime
  libasound2-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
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
cmake --build build --parallel "$(nproc)" -- --no-print-directory
