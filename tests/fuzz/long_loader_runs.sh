#!/usr/bin/env bash
# long_loader_runs.sh <build folder> <inputs> <seconds> [in-process [kind...]]
# Runs each picture loader's fuzzer until it has tried that many inputs or run that long
# (ctest runs them only briefly), and prints each one's figures.
# With no mode, the loaders run down the game's path (check, then a child per input),
# two at a time; each prints its inputs, executions a second and how the inputs that
# passed the check ended.
# "in-process" runs the loaders without the child, one kind at a time (bmp pcx tga png
# lbm, or the kinds given), for the far higher rate. A loader's own fault then kills the
# fuzzing process, so libFuzzer's fork mode restarts it and goes on: each such finding
# is kept in <build>/tests/fuzz/<kind>_loader_long/crashes/ to be fed to the game's path
# (tests/fuzz/replay_findings.sh). The library leaks the bitmap of a PNG it fails to
# decode; that one leak is suppressed, any other still counts as a finding.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd) inputs=$2 seconds=$3
fuzz=$build/tests/fuzz
mode=${4:-}
run() {
  local kind=$1 work=$fuzz/${1}_loader_long
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/crashes"
  cp "$fuzz"/picture_seeds/*."$kind" "$work/corpus/"
  local status=0 fork=() timeout=10 env=()
  if [ "$mode" = in-process ]; then
    fork=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
    # Far beyond the game's bound already; stopping sooner wastes less of the run.
    timeout=2
    # Jobs killed by a finding leave their picture file behind: keep them here.
    mkdir -p "$work/tally" "$work/tmp"
    env=(ENCLOSE_LOADER_TALLY="$work/tally" TMPDIR="$work/tmp")
    # The suppression needs whole stacks to see the loader's frame under the allocation.
    if [ "$kind" = png ]; then
      env+=(LSAN_OPTIONS="suppressions=$here/loader_leaks.supp"
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0")
    fi
  fi
  local start=$SECONDS
  env "${env[@]}" "$fuzz/${kind}_loader_fuzz" "${fork[@]}" -runs="$inputs" \
    -max_total_time="$seconds" -max_len=4096 -timeout=$timeout -rss_limit_mb=1024 \
    -artifact_prefix="$work/crashes/" -print_final_stats=1 "$work/corpus" > "$work/log" 2>&1 ||
    status=$?
  local wall=$((SECONDS - start))
  if [ "$mode" = in-process ]; then
    # Fork mode's last progress line holds the totals of all its jobs.
    local last executed
    last=$(grep -h '^#[0-9]' "$work/log" | tail -n 1)
    executed=$(sed 's/^#\([0-9]*\):.*/\1/' <<<"$last")
    echo "$kind: exit $status; ${executed:-0} inputs in ${wall} s," \
         "$(( ${executed:-0} / (wall > 0 ? wall : 1) )) a second;" \
         "oom/timeout/crash $(sed 's/.*oom\/timeout\/crash: \([0-9/]*\).*/\1/' <<<"$last");" \
         "$(find "$work/crashes" -type f | wc -l) inputs kept"
    # Each job's tally, summed; a job a finding killed lost its last few counts.
    cat "$work"/tally/* | awk -v kind="$kind" '{
        n = 0
        for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9]+$/) v[++n] = $i
        for (i = 1; i < n; ++i) sum[i] += v[i]
        if (v[n] > slowest) slowest = v[n]
      }
      END {
        printf "loader %s: %d inputs, %d passed the check: %d loaded, %d refused by the loader;" \
               " slowest %d ms\n", kind, sum[1], sum[2], sum[3], sum[4], slowest
      }'
  else
    echo "$kind: exit $status; $(grep -h 'average_exec_per_sec' "$work/log" | tr -s ' ');" \
         "$(grep -h '^loader' "$work/log")"
  fi
}
if [ "$mode" = in-process ]; then
  export ENCLOSE_LOADER_IN_PROCESS=1
  shift 4
  kinds=("$@")
  if ((${#kinds[@]} == 0)); then kinds=(bmp pcx tga png lbm); fi
  for kind in "${kinds[@]}"; do run "$kind"; done
else
  for pair in "lbm tga" "bmp pcx" "png"; do
    for kind in $pair; do run "$kind" & done
    wait
  done
fi
