#!/usr/bin/env bash
# run_fuzzer.sh <fuzzer> <seconds> <work folder> <longest input> <seed file>...
# Runs one libFuzzer target for a bounded time on a fresh corpus made from the seed
# files; any crash, leak or undefined behaviour fails the run.
set -euo pipefail
fuzzer=$1 seconds=$2 work=$3 max_len=$4
shift 4
rm -rf "$work"
mkdir -p "$work/corpus" "$work/crashes"
for seed in "$@"; do
  # Only the start of files longer than the longest input: short inputs run fast.
  head -c "$max_len" "$seed" > "$work/corpus/$(basename "$seed")"
done
# A whole score table of default names, made here so it never depends on a game run.
for i in 0 1 2 3 4 5 6 7 8 9; do
  printf 'Yo mama'
  head -c 249 /dev/zero
  printf "\\x$(printf %02x $((i * i * 5000 & 255)))\\x$(printf %02x $((i * i * 5000 >> 8 & 255)))\\x$(printf %02x $((i * i * 5000 >> 16 & 255)))\\x00"
done > "$work/corpus/default-table"
exec "$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=1024 \
  -artifact_prefix="$work/crashes/" -print_final_stats=1 "$work/corpus"
