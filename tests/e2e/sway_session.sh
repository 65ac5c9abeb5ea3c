#!/usr/bin/env bash
# Under sway, headless, with the program a Wayland client: each window, made full screen, tiled
# and resized, shows its design centred on black, and floating again it is as it was. The
# screenshots stay in the folder named by INTERNET_COST_SHOTS, if set.
set -euo pipefail

program=${1:?usage: sway_session.sh PATH-TO-internet-cost}
here=$(dirname "$0")
scratch=$(mktemp -d)
shots=${INTERNET_COST_SHOTS:-$scratch}
mkdir -p "$shots"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=tests/e2e/forced_size.sh
. "$here/forced_size.sh"

for tool in sway swaymsg grim wtype setpriv compare convert /usr/bin/python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing; tools/install-deps.sh installs it"
done

# sway refuses to run as root; as root, it runs as nobody, in a runtime folder of nobody's. The
# program and the tools reach its sockets by their full paths and keep a runtime folder of their
# own.
sway_runtime=$scratch/sway
mkdir -m 700 "$sway_runtime"
as_sway=()
if [[ $(id -u) -eq 0 ]]; then
  chmod 711 "$scratch"
  chown nobody:nogroup "$sway_runtime"
  as_sway=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
cat >"$scratch/sway.conf" <<'CONFIG'
output HEADLESS-1 resolution 1024x768
xwayland disable
CONFIG
chmod 644 "$scratch/sway.conf"
# pixman draws with no GPU, in wlroots 0.15 (sway 1.7, Debian 12) and 0.18 (sway 1.10, Debian 13).
env -i PATH="$PATH" HOME="$sway_runtime" XDG_RUNTIME_DIR="$sway_runtime" WLR_BACKENDS=headless \
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as_sway[@]}" sway -c "$scratch/sway.conf" \
  >"$scratch/sway.log" 2>&1 &
pids+=($!)
sway_up() {
  SWAYSOCK=$(find "$sway_runtime" -maxdepth 1 -name 'sway-ipc.*.sock' | head -n1)
  [[ -n $SWAYSOCK && -S $sway_runtime/wayland-1 ]] && SWAYSOCK=$SWAYSOCK swaymsg -q -t get_version
}
for _ in $(seq 100); do sway_up 2>/dev/null && break; sleep 0.1; done
sway_up 2>/dev/null || fail "sway did not start: $(cat "$scratch/sway.log")"
export SWAYSOCK WAYLAND_DISPLAY=$sway_runtime/wayland-1 XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

HOME=$scratch QT_QPA_PLATFORM=wayland "$program" >"$scratch/program.log" 2>&1 &
pids+=($!)

# What sway says of a window, found by the start of its title (sway_window title TITLE) or by
# its id (sway_window id ID): "id x y width height surface-width surface-height full-screen", the
# area it gives the window's content on the screen, the size of what the program drew, and 1 in
# full screen. Debian's Python, by its path: a python3 found first on PATH may be a wrapper, and
# pyenv's takes about a second to start on a loaded machine, where each look at a window asks this
# once.
sway_window() {
  swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
kind, wanted = sys.argv[1:]
def walk(node):
    if (str(node["id"]) == wanted if kind == "id" else
            (node.get("name") or "").startswith(wanted) and node.get("app_id") is not None):
        r, w, g = node["rect"], node["window_rect"], node["geometry"]
        print(node["id"], r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"],
              g["width"], g["height"], node["fullscreen_mode"])
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
sys.exit(1)' "$1" "$2"
}
window_of() {
  local found
  for _ in $(seq 100); do
    found=$(sway_window title "$1") && { echo "${found%% *}"; return 0; }
    sleep 0.1
  done
  return 1
}
area() {
  local x y width height
  read -r _ x y width height _ < <(sway_window id "$1")
  echo "$x $y $width $height"
}
screenshot() { grim "$shots/$1.png"; }

# Qt 6.4 (Debian 12) keeps a window of fixed size at that size whatever size sway asks: sway
# centres the surface itself, on black in full screen, and over its own background in a tile or a
# resized floating frame, where only the centring is the program's to show. sway's report of the
# surface's size is what tells that case; Qt 6.8 (Debian 13) takes the size and draws the black.
sized_once() {
  local id=$1 surface_width surface_height full_screen message
  message=$(forced_once "$@") && { echo "$message"; return 0; }
  read -r _ _ _ _ _ surface_width surface_height full_screen < <(sway_window id "$id")
  if ((surface_width == $3 && surface_height == $4 && !full_screen)); then
    forced_once "$@" compositor && return 0
  fi
  echo "$message"
  return 1
}

check_window() {
  local id=$1 name=$2 width height
  read -r width height < <(take_reference "$id" "sway-$name-floating")
  local reference="$shots/sway-$name-floating-window.png"
  swaymsg -q "[con_id=$id] fullscreen enable"
  expect sized_once "$id" "sway-$name-full-screen" "$width" "$height" "$reference"
  swaymsg -q "[con_id=$id] fullscreen disable"
  expect back_once "$id" "sway-$name-back-from-full-screen" "$width" "$height" "$reference"
  swaymsg -q "[con_id=$id] floating disable"
  expect sized_once "$id" "sway-$name-tiled" "$width" "$height" "$reference"
  swaymsg -q "[con_id=$id] floating enable"
  expect back_once "$id" "sway-$name-floating-again" "$width" "$height" "$reference"
  swaymsg -q "[con_id=$id] resize set 800 600"
  expect sized_once "$id" "sway-$name-resized" "$width" "$height" "$reference"
  # sway gives a floating window its own size again as it floats anew.
  swaymsg -q "[con_id=$id] floating disable, floating enable"
  expect back_once "$id" "sway-$name-resized-back" "$width" "$height" "$reference"
}

cost=$(window_of "Internet Cost") || fail "the cost window did not show: $(cat "$scratch/program.log")"
check_window "$cost" cost

# No pointer in a headless sway: the keyboard opens the download window, as a user may. The
# virtual keyboard comes to the program as a new keyboard, which Qt takes a moment to set up.
# From the minutes box, the focus at start, Shift+Tab goes to EXIT and again to "How Long?!".
wtype -s 500 -M shift -k Tab -s 100 -k Tab -m shift -s 100 -k space -s 200
download=$(window_of "How long is this going to take") || fail "the download window did not show"
swaymsg -q "[con_id=$cost] move scratchpad"
check_window "$download" download
