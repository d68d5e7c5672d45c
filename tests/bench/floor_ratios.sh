#!/usr/bin/env bash
# The game's whole-process share of a core as a ratio to the least a window of the same
# library costs (the floor program), all measured in turn in one Xvfb of each run:
#
#   idle menu        / sleeping floor
#   level, scale 1   / presenting floor
#   level, scale 2   / level, scale 1
#
# Each ratio's min, median and max over the runs. Ratios, not absolute figures: the
# machine is shared, and what it does meanwhile moves both sides alike. The level is a
# real one, started with a click on New Game, the pointer then left still over it.
#
#   tests/bench/floor_ratios.sh [--smoke] [runs] [seconds] [game] [floor] [window_pixel]
#
# Defaults: 3 runs of 20 s spans, the binaries under build/. --smoke: one run of 2 s
# spans, to show that it works; its figures mean nothing. Run from the repository's root
# (the game reads its data there); needs Xvfb and xdotool (both in setup.sh).
set -euo pipefail

smoke=false
if [[ ${1:-} == --smoke ]]; then
    smoke=true
    shift
fi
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
settle=1

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

# Waits up to 15 s for a visible window named $1; prints its id.
wait_window() {
    local id=""
    for _ in $(seq 150); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window named $1" >&2
    return 1
}

# Starts an Xvfb of its own; sets DISPLAY.
start_display() {
    local fd_file fd
    fd_file=$(mktemp)
    exec {fd}>"$fd_file"
    Xvfb -displayfd "$fd" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    pids+=("$xvfb")
    for _ in $(seq 100); do [[ -s $fd_file ]] && break; sleep 0.1; done
    export DISPLAY=":$(head -1 "$fd_file")"
    exec {fd}>&-
    rm -f "$fd_file"
}

stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# The floor's share in mode $1.
floor_share() {
    "$floor" "$1" >/dev/null 2>&1 &
    local p=$!
    pids+=("$p")
    wait_window "^floor $1\$" >/dev/null
    sleep "$settle"
    cpu_share_exact "$p" "$span"
    stop "$p"
}

# Window pixel of frame pixel ($2, $3) at scale $1 of window $4, "r g b".
shown() { "$pixel" "$4" $(($2 * $1)) $(($3 * $1)) 2>/dev/null || true; }

# Prints "menu level" shares of the game at scale $1; the menu only at scale 1.
game_shares() {
    local k=$1 window menu="-" level
    "$game" --scale "$k" --mute >/dev/null 2>&1 &
    local p=$!
    pids+=("$p")
    window=$(wait_window '^enclose$')
    # The pointer rests on the menu's plain background until measured.
    xdotool mousemove --window "$window" $((600 * k)) $((60 * k))
    sleep "$settle"
    [[ $k == 1 ]] && menu=$(cpu_share_exact "$p" "$span")
    local plain started=false
    plain=$(shown "$k" 5 5 "$window")
    xdotool mousemove --window "$window" $((new_game[0] * k)) $((new_game[1] * k))
    # Clicked again should the menu not have been waiting yet; up to 15 s in all.
    for _ in $(seq 5); do
        # Held as long as the end-to-end tests hold it, which any version of the game sees.
        xdotool mousedown 1
        sleep 0.1
        xdotool mouseup 1
        for _ in $(seq 30); do
            [[ $(shown "$k" "${grid[0]}" "${grid[1]}" "$window") != "$plain" ]] && { started=true; break; }
            sleep 0.1
        done
        $started && break
    done
    $started || { echo "the level did not start at scale $k" >&2; stop "$p"; return 1; }
    sleep "$settle"
    level=$(cpu_share_exact "$p" "$span")
    stop "$p"
    echo "$menu $level"
}

# min, median and max of the numbers on standard input.
summary() {
    sort -g | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.2f %.2f %.2f", v[1], m, v[NR] }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "inf" }'; }

menu_ratios=()
level_ratios=()
scale_ratios=()
printf '%-4s %-9s %-11s %-8s %-8s %-8s %-8s %-8s %-8s\n' run "sleep %" "present %" "menu %" \
    "k1 %" "k2 %" menu/fl k1/fl k2/k1
for run in $(seq "$runs"); do
    start_display
    sleeping=$(floor_share sleeping)
    presenting=$(floor_share presenting)
    read -r menu level1 < <(game_shares 1)
    read -r _ level2 < <(game_shares 2)
    stop "$xvfb"
    menu_ratios+=("$(ratio "$menu" "$sleeping")")
    level_ratios+=("$(ratio "$level1" "$presenting")")
    scale_ratios+=("$(ratio "$level2" "$level1")")
    printf '%-4s %-9s %-11s %-8s %-8s %-8s %-8s %-8s %-8s\n' "$run" "$sleeping" "$presenting" \
        "$menu" "$level1" "$level2" "${menu_ratios[-1]}" "${level_ratios[-1]}" "${scale_ratios[-1]}"
done

echo "ratio                     min median max (over $runs runs of ${span} s; load: $(cut -d' ' -f1-3 /proc/loadavg))"
printf 'idle menu / sleeping floor %s\n' "$(printf '%s\n' "${menu_ratios[@]}" | summary)"
printf 'level k=1 / presenting     %s\n' "$(printf '%s\n' "${level_ratios[@]}" | summary)"
printf 'level k=2 / level k=1      %s\n' "$(printf '%s\n' "${scale_ratios[@]}" | summary)"
