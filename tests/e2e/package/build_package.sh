#!/usr/bin/env bash
# build_package.sh SOURCE WORK: the Debian packages, built by dpkg-buildpackage from a
# copy of the source tree in WORK/enclose (so that the developer's build/ and generated
# data stay out of it and untouched); the .deb and .changes files land in WORK.
set -euo pipefail
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work/enclose"
# Committed and new files alike, as the developer has them; nothing git ignores.
git -C "$source" ls-files -z --cached --others --exclude-standard |
  tar -C "$source" --null --files-from=- --ignore-failed-read -cf - |
  tar -C "$work/enclose" -xf -
cd "$work/enclose"
export DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}"
dpkg-buildpackage -us -uc -b
