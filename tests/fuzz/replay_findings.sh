#!/usr/bin/env bash
# replay_findings.sh <build folder> [tries]
# Feeds every input that a long in-process loader run kept (long_loader_runs.sh ...
# in-process) first to its loader in-process again, to tell what it does to the
# library (the sanitizer's summary and the library's function it ends in), then to the
# game's own path: all of them, tries times each, in one process loading pictures as
# the game does, which must come through with each a refused picture within the bound.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd) tries=${2:-3}
fuzz=$build/tests/fuzz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
copies=$scratch/copies log=$scratch/log
mkdir "$copies"
for kind in bmp pcx tga png lbm; do
  for finding in "$fuzz/${kind}_loader_long"/crashes/*; do
    [ -f "$finding" ] || continue
    # The game tells a picture's kind by its name.
    cp "$finding" "$copies/$(basename "$finding").$kind"
    # In a subshell, so that the shell's own word on a crash goes to the log as well.
    (ENCLOSE_LOADER_IN_PROCESS=1 LSAN_OPTIONS=suppressions=$here/loader_leaks.supp \
      "$fuzz/${kind}_loader_fuzz" -timeout=2 -rss_limit_mb=1024 "$finding") > "$log" 2>&1 || true
    summary=$(grep -h -m1 '^SUMMARY' "$log" | sed 's/ (\/.*)//; s/(BuildId[^)]*)//' || true)
    where=$(grep -h -m1 -E '#[0-9]+ 0x[0-9a-f]+ in [a-z_]+ \(/[^)]*lib(alleg|loadpng)' "$log" |
              sed 's/.* in \([a-z_]*\) (\/[^)]*\/\([^/+]*\)+.*/\2 \1/' || true)
    echo "$kind $(basename "$finding") ($(stat -c %s "$finding") bytes): ${summary:-no fault in-process}${where:+ in $where}"
  done
done
echo "On the game's path:"
"$build/tests/bench/picture_times" "$tries" "$copies"/*
