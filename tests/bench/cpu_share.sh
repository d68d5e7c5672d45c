#!/usr/bin/env bash
# The game's whole-process share of one core, idle in the menu and in level 1 (the
# pointer left alone), at each scale asked: utime + stime from /proc/PID/stat over a
# fixed span in an Xvfb of its own.
#
#   tests/bench/cpu_share.sh [seconds] [scales...]     e.g. tests/bench/cpu_share.sh 20 1 2 3
#
# Run from the repository's root after a build; needs Xvfb and xdotool (both in setup.sh).
set -euo pipefail

span=${1:-20}
shift || true
scales=("$@")
[[ ${#scales[@]} -eq 0 ]] && scales=(1 2 3)
game=$PWD/build/enclose
source "$(dirname "$0")/cpu_lib.sh"
measure() { cpu_share "$1" "$span"; }

# Waits up to 15 s for a window of the game's size; prints its id.
wait_window() {
    local id=""
    for _ in $(seq 150); do
        id=$(DISPLAY=$1 xdotool search --onlyvisible --name '^enclose$' 2>/dev/null | head -1 || true)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

printf '%-6s %-12s %-12s\n' scale "menu %" "level %"
for k in "${scales[@]}"; do
    start_xvfb 2560x1600
    xvfb=$xvfb_pid
    pids+=("$xvfb")
    display=$xvfb_display

    DISPLAY=$display "$game" --scale "$k" >/dev/null 2>&1 &
    gamepid=$!
    pids+=("$gamepid")
    window=$(wait_window "$display")
    DISPLAY=$display xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 1  # the menu settles
    menu=$(measure "$gamepid")
    DISPLAY=$display xdotool key --window "$window" Up Return
    sleep 1  # the level's start delay
    level=$(measure "$gamepid")
    printf '%-6s %-12s %-12s\n' "$k" "$menu" "$level"
    # The game is not made to end on a signal: it is stopped outright.
    kill -KILL "$gamepid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$gamepid" "$xvfb" 2>/dev/null || true
done
