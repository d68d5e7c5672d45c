#!/usr/bin/env bash
# What a player feels of the game, beside the floor program (the least a window of the
# same library does), in runs one after the other, each program on an X server of its
# own:
#   - ms from an input to the first drawing after which the window shows the answer: P
#     dims the grid, the right button turns the pointer, the left button starts a wall,
#     the pointer lights New Game; at scales 1 and 2; and a key on the floor program,
#     which repaints as soon as its key callback wakes it, without and with a flush
#   - the gaps between window updates over a level, beside the presenting floor's
#   - each thread's wake-ups and preemptions a second: the idle menu beside the sleeping
#     floor, the level beside the presenting floor
#   - ms from starting to the first frame (the menu's), beside the floor filling a
#     window of the same size, at scales 1 to 3
# Every figure is printed with its min, median and max over the runs, and the load.
#
#   tests/bench/latency.sh [--smoke] [--before GAME] [--pacing-scales "1 2 3 4"] [runs] [samples] [seconds] [window_bench] [game] [floor]
#
# Defaults: 5 runs of 50 samples a case and 60 s of level, the binaries under build/.
# --before GAME: an earlier build of the game, measured in every run beside this one
# (each run takes both in turn), its figures in a column of their own.
# --pacing-scales LIST: the scales of the pacing and switch measures (1 and 2 by default).
# --smoke: one run at scale 1 of 2 samples and 2 s, to show that it works; its figures
# mean nothing. A measure that fails is told on stderr and makes the exit status 1. Run from the repository's root (the game reads its data there).
set -euo pipefail

smoke=false
before=""
pacing_scales=(1 2)
while [[ ${1:-} == --* ]]; do
    case $1 in
        --smoke) smoke=true; shift ;;
        --before) before=$(realpath "$2"); shift 2 ;;
        --pacing-scales) read -ra pacing_scales <<<"$2"; shift 2 ;;
        *) echo "latency.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
runs=${1:-5}
samples=${2:-50}
span=${3:-60}
idle=10
scales=(1 2)
startup_scales=(1 2 3)
starts=5
$smoke && { runs=1; samples=2; span=2; idle=1; scales=(1); pacing_scales=(1); startup_scales=(1); starts=1; }
bench=${4:-$PWD/build/tests/bench/window_bench}
game=${5:-$PWD/build/enclose}
floor=${6:-$PWD/build/tests/bench/floor}
cases=(pause turn wall hover)
# Each game measured, "label:binary"; the labels head the columns.
games=("now:$game")
[[ -n $before ]] && games=("before:$before" "now:$game")

work=$(mktemp -d)
figures=$work/figures
touch "$figures"
child=""
failures=0
# window_bench stops its own programs and X server when stopped.
stop() {
    [[ -n $child ]] && kill "$child" 2>/dev/null && wait "$child" 2>/dev/null
    exit 1
}
trap 'rm -rf "$work"' EXIT
trap stop INT TERM HUP

# Runs window_bench with these arguments; its figures go to the file, marked with the run
# and with the game's label ($label).
measure() {
    "$bench" "$@" >"$work/out" &
    child=$!
    if wait "$child"; then
        sed "s/^/run=$run /; s/\$/ game=$label/" "$work/out" >>"$figures"
    else
        echo "failed: window_bench $*" >&2
        failures=$((failures + 1))
    fi
    child=""
}

echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq "$runs"); do
    for entry in "${games[@]}"; do
        label=${entry%%:*} binary=${entry#*:}
        for k in "${scales[@]}"; do
            for c in "${cases[@]}"; do measure latency "$c" "$k" "$samples" "$binary"; done
        done
        for k in "${pacing_scales[@]}"; do measure pacing "$k" "$span" "$idle" "$binary" "$floor"; done
        for k in "${startup_scales[@]}"; do measure startup "$k" "$starts" "$binary" "$floor"; done
    done
    label=floor
    measure latency floor-keyed 1 "$samples" "$floor"
    measure latency floor-flushing 1 "$samples" "$floor"
    echo "run $run done; load: $(cut -d' ' -f1-3 /proc/loadavg)"
done
labels=()
for entry in "${games[@]}"; do labels+=("${entry%%:*}"); done

# The value of key in each line on standard input.
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }
# min, median and max of the numbers on standard input, with $1 decimals (1 by
# default); "-" without any.
summary() {
    sort -g | awk -v d="${1:-1}" '{ v[NR] = $1 } END {
        if (NR == 0) { printf "-"; exit }
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        f = "%." d "f %." d "f %." d "f"
        printf f, v[1], m, v[NR] }'
}
median() { summary | awk '{ print ($2 == "" ? "-" : $2) }'; }
# The lines of one measure: its kind, then "key=value" pairs it must have.
lines() {
    awk -v kind="$1" -v want="${*:2}" 'BEGIN { n = split(want, w, " ") }
        $2 == kind {
            ok = 1
            for (i = 1; i <= n; ++i) {
                found = 0
                for (j = 3; j <= NF; ++j) if ($j == w[i]) found = 1
                ok = ok && found
            }
            if (ok) print
        }' "$figures"
}

echo
echo "latency, ms: min / median / p95 / max, each the median over $runs runs of $samples samples"
header="| case |" rule="|---|"
for k in "${scales[@]}"; do
    for l in "${labels[@]}"; do header+=" k=$k $l |"; rule+="---|"; done
done
echo "$header"
echo "$rule"
# The cell of case $1 at scale $2 for game label $3.
cell() {
    local got=() stat
    for stat in min median p95 max; do
        got+=("$(lines latency "case=$1" "k=$2" "game=$3" | field "$stat" | median)")
    done
    printf '%s / %s / %s / %s' "${got[@]}"
}
names=("P -> grid dims" "right button -> pointer turns" "left button -> first wall pixel"
    "menu hover -> caption lit")
for i in "${!cases[@]}"; do
    row="| ${names[$i]} |"
    for k in "${scales[@]}"; do
        for l in "${labels[@]}"; do row+=" $(cell "${cases[$i]}" "$k" "$l") |"; done
    done
    echo "$row"
done
printf '| floor program repainting in its key callback | %s |\n' "$(cell floor-keyed 1 floor)"
printf '| the same floor, flushing after its blit | %s |\n' "$(cell floor-flushing 1 floor)"

echo
echo "latency over the runs, ms (min median max of the runs' figures); inputs with no answer in 1 s"
printf '%-16s %-7s %-3s %-18s %-18s %s\n' case game k median p95 missed
for c in "${cases[@]}" floor-keyed floor-flushing; do
    for l in "${labels[@]}" floor; do
        for k in "${scales[@]}"; do
            [[ -n $(lines latency "case=$c" "k=$k" "game=$l") ]] || continue
            printf '%-16s %-7s %-3s %-18s %-18s %s\n' "$c" "$l" "$k" \
                "$(lines latency "case=$c" "k=$k" "game=$l" | field median | summary)" \
                "$(lines latency "case=$c" "k=$k" "game=$l" | field p95 | summary)" \
                "$(lines latency "case=$c" "k=$k" "game=$l" | field missed | awk '{ s += $1 } END { print s + 0 }')"
        done
    done
done

echo
echo "pacing over $span s, ms (min median max over the runs)"
printf '%-18s %-7s %-3s %-18s %-18s %-18s %s\n' window game k updates "mean gap" "sd of gaps" "gaps over 60 ms"
for k in "${pacing_scales[@]}"; do
    for l in "${labels[@]}"; do
        for who in level floor-presenting; do
            printf '%-18s %-7s %-3s' "$who" "$l" "$k"
            for f in updates mean sd over60; do
                printf ' %-18s' "$(lines pacing "who=$who" "k=$k" "game=$l" | field "$f" | summary)"
            done
            echo
        done
    done
done

# Switches a second of kind $1 ("wakeups": sleeps ended; "preemptions": a core taken
# from a running thread), whole process and each thread, and the game over the floor.
switches() {
    local kind=$1 k l who pair threads each t game_all floor_all
    for k in "${pacing_scales[@]}"; do
        for l in "${labels[@]}"; do
            for who in menu floor-sleeping level floor-presenting; do
                threads=$(lines "$kind" "who=$who" "k=$k" "game=$l" | grep -o 'thread[0-9]*=' | sort -uV | tr -d = || true)
                each=""
                for t in $threads; do each+=" $t $(lines "$kind" "who=$who" "k=$k" "game=$l" | field "$t" | median)"; done
                printf '%-18s %-7s k=%s  all %-18s %s\n' "$who" "$l" "$k" \
                    "$(lines "$kind" "who=$who" "k=$k" "game=$l" | field all | summary)" "$each"
            done
            # The ratio of each run's game to the floor beside it.
            for pair in menu:floor-sleeping level:floor-presenting; do
                game_all=$(lines "$kind" "who=${pair%%:*}" "k=$k" "game=$l" | field all)
                floor_all=$(lines "$kind" "who=${pair##*:}" "k=$k" "game=$l" | field all)
                printf '%-18s %-7s k=%s  %s\n' "${pair%%:*}/${pair##*:}" "$l" "$k" \
                    "$(paste <(echo "$game_all") <(echo "$floor_all") |
                        awk '$1 != "" && $2 > 0 { printf "%.3f\n", $1 / $2 }' | summary 3)"
            done
        done
    done
}
echo
echo "wake-ups a second (a thread slept and was woken), whole process (min median max over the runs), and each thread's median"
switches wakeups
echo
echo "preemptions a second (a running thread lost its core, as to the X server woken by a flush), the same way"
switches preemptions
echo
echo "context switches of both kinds a second, the same way"
switches switches
echo
echo "start-up to the first frame, ms (min median max over the runs' medians), and the game's over the floor's"
for k in "${startup_scales[@]}"; do
    for l in "${labels[@]}"; do
        game_ms=$(lines startup "who=game" "k=$k" "game=$l" | field median)
        floor_ms=$(lines startup "who=floor" "k=$k" "game=$l" | field median)
        printf 'k=%s %-7s game %-18s floor %-18s ratio %s\n' "$k" "$l" "$(summary <<<"$game_ms")" \
            "$(summary <<<"$floor_ms")" \
            "$(paste <(echo "$game_ms") <(echo "$floor_ms") |
                awk '$1 != "" && $2 > 0 { printf "%.3f\n", $1 / $2 }' | summary 3)"
    done
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
((failures == 0))
