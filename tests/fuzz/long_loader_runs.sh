#!/usr/bin/env bash
# long_loader_runs.sh <build folder> <inputs> <seconds> [in-process]
# Runs each picture loader's fuzzer, two at a time, until it has tried that many inputs
# or run that long (ctest runs them only briefly), and prints each one's figures:
# inputs, executions a second, and how the inputs that passed the check ended.
# "in-process" runs the loaders without the child; a crash of a loader then ends that
# run as a finding.
set -euo pipefail
build=$(cd "$1" && pwd) inputs=$2 seconds=$3
fuzz=$build/tests/fuzz
if [ "${4:-}" = in-process ]; then export ENCLOSE_LOADER_IN_PROCESS=1; fi
run() {
  local kind=$1 work=$fuzz/${1}_loader_long
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/crashes"
  cp "$fuzz"/picture_seeds/*."$kind" "$work/corpus/"
  local status=0
  "$fuzz/${kind}_loader_fuzz" -runs="$inputs" -max_total_time="$seconds" -max_len=4096 \
    -timeout=10 -rss_limit_mb=1024 -artifact_prefix="$work/crashes/" -print_final_stats=1 \
    "$work/corpus" > "$work/log" 2>&1 ||
    status=$?
  echo "$kind: exit $status; $(grep -h 'average_exec_per_sec' "$work/log" | tr -s ' ');" \
       "$(grep -h '^loader' "$work/log")"
}
for pair in "lbm tga" "bmp pcx" "png"; do
  for kind in $pair; do run "$kind" & done
  wait
done
