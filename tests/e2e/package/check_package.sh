#!/usr/bin/env bash
# check_package.sh CHANGES SOURCE VERSION: lintian on the packages of the .changes file,
# the desktop entry and AppStream metadata inside them through their validators, and the
# facts that debian/ and the CMake build each state and must agree on. Every lintian tag
# up to info fails the check; pedantic ones are shown.
set -euo pipefail
changes=$1
source=$2
version=$3
debs=$(dirname "$changes")
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT

status=0
fail() { echo "$*"; status=1; }

echo "--- lintian -I --pedantic ${changes##*/}"
lintian --allow-root -I --pedantic --tag-display-limit 0 --fail-on error,warning,info \
  "$changes" || fail "lintian reports tags"

game_deb=("$debs"/enclose_"$version"_*.deb)
data_deb=("$debs"/enclose-data_"$version"_all.deb)
for deb in "${game_deb[0]}" "${data_deb[0]}"; do
  if [ ! -f "$deb" ]; then
    echo "no ${deb##*/}: the package version is not the build's $version"
    exit 1
  fi
  dpkg-deb -x "$deb" "$unpacked"
done
changelog_version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
[ "$changelog_version" = "$version" ] ||
  fail "debian/changelog says $changelog_version, the build $version"

# Control-flow protection is left out: Debian 12's C start files carry no CET note,
# so no program linked there has one, whatever its own code was built with.
echo "--- hardening-check usr/games/enclose"
hardening-check --nocfprotection "$unpacked/usr/games/enclose" ||
  fail "the game lacks a protection it should have"

# The pictures only the tests use stay out of the packages.
if find "$unpacked" -name '*.jpg' | grep .; then fail "a JPEG is packaged"; fi

desktop=("$unpacked"/usr/share/applications/*.desktop)
metainfo=("$unpacked"/usr/share/metainfo/*.metainfo.xml)
if [ ! -f "${desktop[0]}" ] || [ ! -f "${metainfo[0]}" ]; then
  echo "the packages hold no desktop entry or no metainfo"
  exit 1
fi

echo "--- desktop-file-validate ${desktop[0]##*/}"
desktop_out=$(desktop-file-validate "${desktop[0]}" 2>&1) || status=1
if [ -n "$desktop_out" ]; then fail "$desktop_out"; fi

echo "--- appstreamcli validate --pedantic ${metainfo[0]##*/}"
appstreamcli validate --pedantic --no-net --explain "${metainfo[0]}" || status=1

# The metadata's id names the desktop entry, and the entry's icon is in the package.
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[0]}")
[ "${desktop[0]##*/}" = "$id.desktop" ] ||
  fail "the desktop entry ${desktop[0]##*/} is not named after the id $id"
icon=$(sed -n 's/^Icon=//p' "${desktop[0]}")
for size in 48 128 256; do
  [ -f "$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] ||
    fail "no ${size}x${size} icon $icon.png"
done

# One homepage for the package and the metadata, and every screenshot it names is one
# of the project's pictures.
homepage=$(dpkg-deb -f "${game_deb[0]}" Homepage)
metainfo_homepage=$(sed -n 's:.*<url type="homepage">\(.*\)</url>.*:\1:p' "${metainfo[0]}")
[ "$homepage" = "$metainfo_homepage" ] ||
  fail "debian/control's homepage $homepage is not the metadata's $metainfo_homepage"
shots=$(sed -n 's:.*<image>\(.*\)</image>.*:\1:p' "${metainfo[0]}")
[ -n "$shots" ] || fail "the metadata names no screenshot"
for shot in $shots; do
  case $shot in
    "${homepage}screenshots/"*) ;;
    *) fail "the screenshot $shot is not under ${homepage}screenshots/" ;;
  esac
  [ -f "$source/docs/screenshots/${shot##*/}" ] || fail "no docs/screenshots/${shot##*/}"
done
exit $status
