#!/usr/bin/env bash
# Measures the whole game process's share of one core, with the sound playing into
# ALSA's null device and with no sound device at all, on the idle menu and in a level
# left to run (balls moving, no clicks); also muted with the device running.
#   tests/bench/sound_cpu.sh [game binary] [seconds per measurement, default 20]
# Runs from the repo root, which must hold the generated data. Needs Xvfb and xdotool.
set -euo pipefail

game=$(realpath "${1:-build/enclose}")
seconds=${2:-20}
root=$(pwd)
work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for display in $(seq 140 199); do
  [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
done
Xvfb ":$display" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

source "$(dirname "$0")/cpu_lib.sh"
# Prints the share of a core the game used over $seconds.
measure() { echo "$(cpu_share "$game_pid" "$seconds")%"; }

run() {
  local name=$1 asoundrc=$2
  shift 2
  mkdir -p "$work/$name/home" "$work/$name/game"
  printf '%s\n' "$asoundrc" >"$work/$name/home/.asoundrc"
  cp -r "$root/pics" "$root/mice" "$root/sounds" "$work/$name/game/"
  (cd "$work/$name/game" && HOME="$work/$name/home" exec "$game" "$@" >/dev/null 2>&1) &
  game_pid=$!
  # The window is up when xdotool finds one of the game's size.
  local window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do
      xdotool getwindowgeometry "$w" | grep -q 'Geometry: 640x480' && echo "$w" && break
    done) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no game window" >&2; exit 1; }
  sleep 2
  local menu level
  menu=$(measure)
  # "New Game" lies at (100, 100) of the window.
  xdotool mousemove --window "$window" 110 108 click 1
  sleep 2
  level=$(measure)
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=
  printf '%-10s menu %7s  level %7s\n' "$name" "$menu" "$level"
}

run sound-on 'pcm.!default { type null }'
run muted 'pcm.!default { type null }' --mute
run no-device 'pcm.!default { type hw card 31 device 0 }'
