#!/usr/bin/env bash
# On an 800 x 600 screen with a window manager that frames the windows and a panel 100 pixels wide
# along the right edge, the cost window opens at its designed place and the download window, whose
# place would run under the panel, moves just far enough for its frame to end at the panel. There
# the two overlap, and "How Long?!" must bring the download window, covered by the cost window,
# back to the front.
set -euo pipefail

program=${1:?usage: small_screen.sh PATH-TO-internet-cost}
scratch=$(mktemp -d)
pids=()
cleanup() {
  # Each is waited for: an X server still on its way out can take the next one's socket with it.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
[[ -s "$scratch/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$scratch/display")" HOME="$scratch"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 100); do wm_up && break; sleep 0.1; done
wm_up || fail "openbox did not start"
# The panel is a dock window that reserves its strip (_NET_WM_STRUT_PARTIAL), as a desktop's dock
# or taskbar does. openbox leaves the strip out of the work area it publishes (_NET_WORKAREA),
# which Qt reads as the screen's available area.
python3 "$(dirname "$0")/dock_panel.py" 100 >"$scratch/panel" &
pids+=($!)
work_area() { xprop -root _NET_WORKAREA | sed -n 's/.* = \([0-9]*, [0-9]*, [0-9]*, [0-9]*\).*/\1/p'; }
for _ in $(seq 100); do [[ "$(work_area)" == "0, 0, 700, 600" ]] && break; sleep 0.1; done
[[ "$(work_area)" == "0, 0, 700, 600" ]] || fail "the panel left a work area of $(work_area)"
panel=$(cat "$scratch/panel")

"$program" >"$scratch/program.log" 2>&1 &
pids+=($!)

window_of() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Where the client area lies and how wide the frame is on each side, once the window has settled.
placed() {
  local id=$1 x y extents
  x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
  echo "$x $y $extents"
}

settled() {
  local id=$1 last="" now
  for _ in $(seq 50); do
    now=$(placed "$id")
    [[ "$now" == "$last" && "$now" == *,* ]] && { echo "$now"; return 0; }
    last=$now
    sleep 0.2
  done
  echo "$last"
}

cost=$(window_of "Internet Cost") || fail "the cost window did not show"
read -r x y extents < <(settled "$cost")
[[ "$x $y" == "363 110" ]] || fail "the cost window's client area is at $x,$y, not 363,110"
echo "ok: the cost window keeps its designed place 363,110 (frame $extents)"

xdotool mousemove --sync --window "$cost" 60 268 click 1
download=$(window_of "How long is this going to take") || fail "the download window did not show"
read -r x y extents < <(settled "$download")
IFS=, read -r left right top bottom <<<"$extents"
frame_right=$((x + 331 + right))
((frame_right == 700)) ||
  fail "the download window's frame ends at x $frame_right, not 700 where the panel starts"
[[ "$y" == 292 ]] || fail "the download window moved down or up to $y"
echo "ok: the download window moved left to $x, its frame ending where the panel starts"

# The cost window, clicked, comes over the download window; "How Long?!" then brings the same
# download window back on top and gives it the focus.
active_window() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*window id # //p'; }
# The panel stays above every window, as docks do.
topmost_window() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.* # //' | tr -d ' ' | tr ',' '\n' |
    grep -vx "$panel" | tail -n1
}
is_active_and_on_top() {
  local id=$1 hex
  hex=$(printf '0x%x' "$id")
  for _ in $(seq 50); do
    [[ "$(active_window)" == "$hex" && "$(topmost_window)" == "$hex" ]] && return 0
    sleep 0.1
  done
  return 1
}
xdotool mousemove --sync --window "$cost" 150 60 click 1
is_active_and_on_top "$cost" || fail "a click did not bring the cost window over the download window"
xdotool mousemove --sync --window "$cost" 60 268 click 1
is_active_and_on_top "$download" ||
  fail "How Long?! left the download window behind: active $(active_window), on top $(topmost_window)"
[[ "$(xdotool search --onlyvisible --name "^How long is this going to take" | wc -l)" == 1 ]] ||
  fail "How Long?! made a second download window"
echo "ok: How Long?! brings the same download window over the cost window"
