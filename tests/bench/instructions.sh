#!/usr/bin/env bash
# Prints the instructions one operation of each playfield scene takes, counted by
# callgrind over the operation alone and averaged over the driver's runs.
#   tests/bench/instructions.sh [driver] [scene...]
#   tests/bench/instructions.sh --smoke [driver]   each scene once, without valgrind
# The driver defaults to build/tests/bench/bench_instructions of this repo.
set -euo pipefail

smoke=0
if [ "${1:-}" = "--smoke" ]; then
  smoke=1
  shift
fi
driver=${1:-$(dirname "$0")/../../build/tests/bench/bench_instructions}
shift || true
wanted=("$@")

if ((!smoke)) && ! command -v valgrind >/dev/null; then
  echo "valgrind is missing (Debian package valgrind)" >&2
  exit 1
fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT

"$driver" --list | while read -r scene runs; do
  if ((${#wanted[@]})) && [[ ! " ${wanted[*]} " == *" $scene "* ]]; then continue; fi
  if ((smoke)); then
    "$driver" "$scene" 1
    continue
  fi
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" \
    "$driver" "$scene" "$runs" 2>/dev/null
  total=$(awk '/^totals:/ { print $2 }' "$out")
  printf '%-22s %12d instructions  (%d runs)\n' "$scene" $((total / runs)) "$runs"
done
