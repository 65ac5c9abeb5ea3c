#!/usr/bin/env bash
# Under i3, which gives a window a size whatever its size hints say: each window, made full screen
# and then tiled, shows its design centred on black, and floating again it is as it was. The
# screenshots stay in the folder named by INTERNET_COST_SHOTS, if set.
set -euo pipefail

program=${1:?usage: i3_session.sh PATH-TO-internet-cost}
here=$(dirname "$0")
scratch=$(mktemp -d)
shots=${INTERNET_COST_SHOTS:-$scratch}
mkdir -p "$shots"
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
# shellcheck source=tests/e2e/forced_size.sh
. "$here/forced_size.sh"

for tool in Xvfb i3 i3-msg xdotool xwininfo import compare convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing; tools/install-deps.sh installs it"
done

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
[[ -s "$scratch/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$scratch/display")" HOME="$scratch"

# i3's defaults, with no bar: the whole screen is the workspace.
cat >"$scratch/i3.conf" <<'CONFIG'
# i3 config file (v4)
font pango:monospace 8
focus_follows_mouse no
CONFIG
i3 -c "$scratch/i3.conf" >"$scratch/i3.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do i3-msg -q nop 2>/dev/null && break; sleep 0.1; done
i3-msg -q nop 2>/dev/null || fail "i3 did not start: $(cat "$scratch/i3.log")"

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
area() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
screenshot() { import -window root "$shots/$1.png"; }

# i3 floats a window whose size is fixed; full screen, and tiled, it gives it the screen's size
# and the workspace's less a title bar.
check_window() {
  local id=$1 name=$2 width height
  read -r width height < <(take_reference "$id" "i3-$name-floating")
  local reference="$shots/i3-$name-floating-window.png"
  i3-msg -q "[id=$id] fullscreen enable"
  expect forced_once "$id" "i3-$name-full-screen" "$width" "$height" "$reference"
  i3-msg -q "[id=$id] fullscreen disable"
  expect back_once "$id" "i3-$name-back-from-full-screen" "$width" "$height" "$reference"
  i3-msg -q "[id=$id] floating disable"
  expect forced_once "$id" "i3-$name-tiled" "$width" "$height" "$reference"
  i3-msg -q "[id=$id] floating enable"
  expect back_once "$id" "i3-$name-floating-again" "$width" "$height" "$reference"
}

cost=$(window_of "Internet Cost") || fail "the cost window did not show"
check_window "$cost" cost
xdotool mousemove --sync --window "$cost" 60 268 click 1
download=$(window_of "How long is this going to take") || fail "the download window did not show"
# A floating window stays over the tiles: the cost window is put away while the download window
# is checked.
i3-msg -q "[id=$cost] move scratchpad"
check_window "$download" download
