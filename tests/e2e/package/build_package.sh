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
# The suite runs this beside its other tests, so it takes one core. Its unit tests are
# the suite's own, already built and run by it: the package is built without them.
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-nocheck parallel=1}"
dpkg-buildpackage -us -uc -b
