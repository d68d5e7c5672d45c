#!/usr/bin/env bash
# The game's whole-process share of a core as a ratio to the least a window of the same
# library costs (the floor program), measured side by side in one Xvfb of each run, so
# that whatever the machine does meanwhile weighs on both sides of a ratio alike:
#
#   idle menu        / sleeping floor      (measured together)
#   level, scale 1   / presenting floor    (measured together)
#   level, scale 2   / level, scale 1      (the same two games, at the same time)
#   level, scale 2   / presenting floor    (measured together, with the one above)
#
# Each ratio's min, median and max over the runs. The levels are real ones, started
# with a click on New Game; the pointer then rests still outside every window.
#
#   tests/bench/floor_ratios.sh [--smoke] [--before GAME] [runs] [seconds] [game] [floor] [window_pixel]
#
# Defaults: 3 runs of 20 s spans, the binaries under build/. --before GAME: an earlier
# build of the game, measured in every run beside this one (each run takes both in
# turn, each with an X server and floors of its own); its ratios get a column of their
# own. --smoke: one run of 2 s spans, to show that it works; its figures mean nothing.
# Run from the repository's root (the game reads its data there); needs Xvfb and xdotool
# (both in setup.sh).
set -euo pipefail

smoke=false
before=""
while [[ ${1:-} == --* ]]; do
    case $1 in
        --smoke) smoke=true; shift ;;
        --before) before=$(realpath "$2"); shift 2 ;;
        *) echo "floor_ratios.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
runs=${1:-3}
span=${2:-20}
$smoke && { runs=1; span=2; }
game=${3:-$PWD/build/enclose}
floor=${4:-$PWD/build/tests/bench/floor}
pixel=${5:-$PWD/build/tests/bench/window_pixel}
source "$(dirname "$0")/cpu_lib.sh"

# The New Game button and a point of the level's grid that the menu leaves plain, in
# frame pixels.
new_game=(110 105)
grid=(60 60)
# Where each window is put (x y), apart so that none hides another, and a place for
# the pointer outside them all.
place_k2=(0 0)
place_k1=(1300 0)
place_sleeping=(1300 520)
place_presenting=(1300 1040)
rest=(2400 1700)
settle=1

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
trap "exit 1" TERM INT

# Waits up to 15 s for one visible window named $1 that is not among ${@:2}; prints it.
wait_window() {
    local name=$1 id
    shift
    for _ in $(seq 150); do
        for id in $(xdotool search --onlyvisible --name "$name" 2>/dev/null || true); do
            [[ " $* " == *" $id "* ]] || { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    echo "no window named $name" >&2
    return 1
}

# Starts an Xvfb of its own; sets DISPLAY.
start_display() {
    start_xvfb 2560x1800
    xvfb=$xvfb_pid
    pids+=("$xvfb")
    export DISPLAY=$xvfb_display
}

stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Starts "$@" in the background; its process id goes to the variable named $1.
launch() {
    local var=$1
    shift
    "$@" >/dev/null 2>&1 &
    pids+=("$!")
    printf -v "$var" '%s' "$!"
}

# Window pixel of frame pixel ($2, $3) at scale $1 of window $4, "r g b".
shown() { "$pixel" "$4" $(($2 * $1)) $(($3 * $1)) 2>/dev/null || true; }

# Starts the level of the game at scale $1 in window $2 with a held click on New Game.
start_level() {
    local k=$1 window=$2 plain
    plain=$(shown "$k" 5 5 "$window")
    xdotool mousemove --window "$window" $((new_game[0] * k)) $((new_game[1] * k))
    # Clicked again should the menu not have been waiting yet; up to 15 s in all.
    for _ in $(seq 5); do
        # Held as long as the end-to-end tests hold it, which any version of the game sees.
        xdotool mousedown 1
        sleep 0.1
        xdotool mouseup 1
        for _ in $(seq 30); do
            [[ $(shown "$k" "${grid[0]}" "${grid[1]}" "$window") != "$plain" ]] && return 0
            sleep 0.1
        done
    done
    echo "the level did not start at scale $k" >&2
    return 1
}

# Shares of the processes given, measured over the same span, one per line.
shares_together() {
    local p i files=() jobs=()
    for p in "$@"; do
        files+=("$(mktemp)")
        cpu_share_exact "$p" "$span" >"${files[-1]}" &
        jobs+=("$!")
    done
    for i in "${!jobs[@]}"; do
        wait "${jobs[$i]}"
        cat "${files[$i]}"
        echo
        rm -f "${files[$i]}"
    done
}

# min, median and max of the numbers on standard input.
summary() {
    sort -g | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.3f %.3f %.3f", v[1], m, v[NR] }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "inf" }'; }

# Each game measured, "label:binary"; the labels head the columns.
games=("now:$game")
[[ -n $before ]] && games=("before:$before" "now:$game")
# The ratios of every run, "label ratio-name value", one a line.
ratios=$(mktemp)
trap 'cleanup; rm -f "$ratios"' EXIT

# One run of the game $2 (labelled $1): its row, and its ratios into $ratios.
measure() {
    local label=$1 game=$2
    start_display
    launch sleeping_pid "$floor" sleeping
    launch presenting_pid "$floor" presenting
    xdotool windowmove "$(wait_window '^floor sleeping$')" "${place_sleeping[@]}"
    xdotool windowmove "$(wait_window '^floor presenting$')" "${place_presenting[@]}"
    launch k2_pid "$game" --scale 2 --mute
    k2_window=$(wait_window '^enclose$')
    xdotool windowmove "$k2_window" "${place_k2[@]}"
    launch k1_pid "$game" --scale 1 --mute
    k1_window=$(wait_window '^enclose$' "$k2_window")
    xdotool windowmove "$k1_window" "${place_k1[@]}"
    xdotool mousemove "${rest[@]}"
    sleep "$settle"
    { read -r sleeping; read -r menu; } < <(shares_together "$sleeping_pid" "$k1_pid")

    start_level 1 "$k1_window"
    start_level 2 "$k2_window"
    xdotool mousemove "${rest[@]}"
    sleep "$settle"
    { read -r presenting; read -r level1; read -r level2; } < \
        <(shares_together "$presenting_pid" "$k1_pid" "$k2_pid")
    for p in "$sleeping_pid" "$presenting_pid" "$k1_pid" "$k2_pid" "$xvfb"; do stop "$p"; done
    pids=()

    local menu_fl level_fl scale level2_fl
    menu_fl=$(ratio "$menu" "$sleeping")
    level_fl=$(ratio "$level1" "$presenting")
    scale=$(ratio "$level2" "$level1")
    level2_fl=$(ratio "$level2" "$presenting")
    printf '%s menu %s\n%s level %s\n%s scale %s\n%s level2 %s\n' "$label" "$menu_fl" \
        "$label" "$level_fl" "$label" "$scale" "$label" "$level2_fl" >>"$ratios"
    printf '%-4s %-7s %-9s %-11s %-8s %-8s %-8s %-8s %-8s %-8s %-8s\n' "$run" "$label" \
        "$sleeping" "$presenting" "$menu" "$level1" "$level2" "$menu_fl" "$level_fl" "$scale" \
        "$level2_fl"
}

printf '%-4s %-7s %-9s %-11s %-8s %-8s %-8s %-8s %-8s %-8s %-8s\n' run game "sleep %" \
    "present %" "menu %" "k1 %" "k2 %" menu/fl k1/fl k2/k1 k2/fl
for run in $(seq "$runs"); do
    for g in "${games[@]}"; do measure "${g%%:*}" "${g#*:}"; done
done

echo "ratio                      min median max (over $runs runs of ${span} s; load: $(cut -d' ' -f1-3 /proc/loadavg))"
labels=()
for g in "${games[@]}"; do labels+=("${g%%:*}"); done
[[ ${#labels[@]} -gt 1 ]] && printf '%-26s %s\n' "" "$(printf '%-20s ' "${labels[@]}")"
for row in "menu:idle menu / sleeping floor" "level:level k=1 / presenting" \
    "scale:level k=2 / level k=1" "level2:level k=2 / presenting"; do
    line=""
    for label in "${labels[@]}"; do
        line+=$(printf '%-20s ' "$(awk -v l="$label" -v r="${row%%:*}" \
            '$1 == l && $2 == r { print $3 }' "$ratios" | summary)")
    done
    printf '%-26s %s\n' "${row#*:}" "$line"
done
