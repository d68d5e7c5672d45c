#!/usr/bin/env bash
# check_package.sh PACKAGE: lintian on the Debian package, and the desktop entry and
# AppStream metadata inside it through their validators. Fails on any error; lintian's
# warnings are shown but pass.
set -euo pipefail
package=$1
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT

status=0
echo "--- lintian"
lintian_out=$(lintian --allow-root --tag-display-limit 0 "$package" 2>&1) || true
echo "$lintian_out"
if grep -q '^E: ' <<<"$lintian_out"; then echo "lintian reports errors"; status=1; fi

dpkg-deb -x "$package" "$unpacked"
desktop=("$unpacked"/usr/share/applications/*.desktop)
metainfo=("$unpacked"/usr/share/metainfo/*.metainfo.xml)
if [ ! -f "${desktop[0]}" ] || [ ! -f "${metainfo[0]}" ]; then
  echo "the package holds no desktop entry or no metainfo"
  exit 1
fi

echo "--- desktop-file-validate ${desktop[0]##*/}"
desktop_out=$(desktop-file-validate "${desktop[0]}" 2>&1) || status=1
if [ -n "$desktop_out" ]; then echo "$desktop_out"; status=1; fi

echo "--- appstreamcli validate ${metainfo[0]##*/}"
appstreamcli validate --no-net --explain "${metainfo[0]}" || status=1

# The metadata's id names the desktop entry, and the entry's icon is in the package.
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[0]}")
if [ "${desktop[0]##*/}" != "$id.desktop" ]; then
  echo "the desktop entry ${desktop[0]##*/} is not named after the id $id"
  status=1
fi
icon=$(sed -n 's/^Icon=//p' "${desktop[0]}")
for size in 48 128 256; do
  if [ ! -f "$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ]; then
    echo "no ${size}x${size} icon $icon.png"
    status=1
  fi
done
exit $status
