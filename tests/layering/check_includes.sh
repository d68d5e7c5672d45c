#!/usr/bin/env bash
# Checks the include graph of src/: every include of a game header goes to the same
# folder or to one the folder links in the build, no module includes itself round in a
# loop, and the system's headers (Xlib, ALSA, the library's internals) and the
# library's input globals appear only in src/platform. Prints the graph of folders it
# found. The folders each may use are read from the LINKS of its enclose_library() in
# the top CMakeLists.txt, the one place that rule is written.
set -euo pipefail
src=${1:?usage: check_includes.sh SRC_FOLDER [CMAKELISTS]}
cmakelists=$(realpath "${2:-$src/../CMakeLists.txt}")
cd "$src"

# What each folder may include besides itself: the folders among its links.
declare -A may=()
while read -r folder links; do
  may[$folder]=""
  for link in $links; do
    [ -d "$link" ] && may[$folder]+=" $link"
  done
done < <(sed -n 's/^enclose_library(\([a-z]*\)\( LINKS\)\{0,1\}\(.*\))$/\1 \3/p' "$cmakelists")
if [ ${#may[@]} -eq 0 ]; then
  echo "no enclose_library() found in $cmakelists"; exit 1
fi
faults=0
edges=$(mktemp)
folder_edges=$(mktemp)
trap 'rm -f "$edges" "$folder_edges"' EXIT

for file in */*.h */*.cpp; do
  folder=${file%%/*}
  if [ -z "${may[$folder]+set}" ]; then
    echo "unknown folder: $file"; faults=$((faults + 1)); continue
  fi
  # A module is a header with its sources: landscape_draw.cpp belongs to landscape.
  module=${file%.*}
  module=${module%%_*}
  while IFS= read -r target; do
    to=${target%%/*}
    [ -f "$target" ] || continue  # a generated header
    if [ "$to" != "$folder" ] && [[ " ${may[$folder]} " != *" $to "* ]]; then
      echo "$file includes $target: $folder may not use $to"; faults=$((faults + 1))
    fi
    to_module=${target%.*}
    [ "$to_module" != "$module" ] && echo "$module $to_module" >>"$edges"
    [ "$to" != "$folder" ] && echo "$folder -> $to" >>"$folder_edges"
  done < <(sed -n 's/^#include "\([a-z]*\/[a-z_]*\.h\)".*/\1/p' "$file")
done

if ! tsort "$edges" >/dev/null 2>"$edges.err"; then
  echo "modules include each other in a loop:"; cat "$edges.err"; faults=$((faults + 1))
fi
rm -f "$edges.err"

system_headers='#include <(X11/|xalleg\.h|alsa/|allegro/internal/|allegro/platform/)'
input_globals='\b(key\[|mouse_b\b|mouse_x\b|mouse_y\b|mouse_z\b|readkey|ureadkey|keypressed|position_mouse|mouse_sprite\b|clear_keybuf|keyboard_lowlevel_callback|keyboard_ucallback|mouse_callback|set_close_button_callback|set_display_switch_callback|install_int|sigaction|signal\()'
outside=$(grep -nE "$system_headers|$input_globals" --include='*.cpp' --include='*.h' -r . |
          grep -v '^\./platform/' | grep -vE '^[^:]*:[0-9]+:\s*//' || true)
if [ -n "$outside" ]; then
  echo "the system or the library's input outside src/platform:"; echo "$outside"
  faults=$((faults + 1))
fi

echo "folders and the folders they include:"
sort -u "$folder_edges" | awk '{a[$1] = a[$1] " " $3} END {for (f in a) print "  " f " ->" a[f]}' | sort
exit $((faults > 0))
