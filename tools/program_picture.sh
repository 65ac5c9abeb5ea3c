#!/usr/bin/env bash
# Draws the picture at the head of the README with the program itself: on an Xvfb of its own, it
# types 10 and Enter in the cost window, opens the download window with "How Long?!", and puts
# the two windows side by side, as the program draws them, in one PNG. No window manager runs, so
# the windows have no frame; the cost window is inactive, so that no text cursor blinks in it.
#
# usage: program_picture.sh PATH-TO-internet-cost OUTPUT.png
#   bash tools/program_picture.sh build/release/shell/internet-cost doc/program.png
set -euo pipefail

program=$(realpath "${1:?usage: program_picture.sh PATH-TO-internet-cost OUTPUT.png}")
output=${2:?usage: program_picture.sh PATH-TO-internet-cost OUTPUT.png}
scratch=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  set +e  # every step, whatever the one before did
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
  # Waited for: an X server still on its way out can take the next one's socket with it.
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "program_picture.sh: $*" >&2; exit 1; }

# As a person's desktop would start it, less any theme: the program takes none anyway.
mkdir -p "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR WAYLAND_DISPLAY
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime
export QT_QPA_PLATFORM=xcb

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done
[[ -s $scratch/display ]] || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
DISPLAY=":$(head -n1 "$scratch/display")"
export DISPLAY

window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) && [[ -n $id ]] &&
      { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

"$program" >"$scratch/program.log" 2>&1 &
program_pid=$!
cost=$(window '^Internet Cost') || fail "the cost window did not show: $(cat "$scratch/program.log")"
xdotool windowfocus --sync "$cost"
xdotool type --delay 50 10
xdotool key Return
xdotool mousemove --sync --window "$cost" 60 268 click 1  # "How Long?!"
download=$(window '^How long is this going to take') || fail "the download window did not show"
xdotool windowfocus --sync "$download"
# The download window opens over the cost window's corner; an Xvfb keeps no covered pixels, so the
# two are put side by side, each whole on the screen.
eval "$(xdotool getwindowgeometry --shell "$cost")"
xdotool windowmove --sync "$cost" 0 0
xdotool windowmove --sync "$download" $((WIDTH + 40)) 0
# Out of both windows, so that nothing under it shows as hovered.
xdotool mousemove --sync 1023 767

# Taken until two shots in a row agree, so that nothing is caught half drawn.
shoot() {
  import -display "$DISPLAY" -window "$cost" "$scratch/cost.png"
  import -display "$DISPLAY" -window "$download" "$scratch/download.png"
  convert "$scratch/cost.png" -size 16x1 xc:none "$scratch/download.png" -background none \
    -gravity North +append -strip "$1"
}
shoot "$scratch/before.png"
for _ in $(seq 30); do
  sleep 0.3
  shoot "$scratch/after.png"
  if compare -metric AE "$scratch/before.png" "$scratch/after.png" null: 2>/dev/null; then
    mv "$scratch/after.png" "$output"
    exit 0
  fi
  mv "$scratch/after.png" "$scratch/before.png"
done
fail "the windows did not settle"
