#!/usr/bin/env bash
# Drives the built program as a native Wayland client of Weston, nested in an X server of its
# own. The keyboard and the mouse go in through xdotool into Weston's window; Weston's scene graph
# says where it put each of the program's windows, how large they are and which application they
# belong to; results come out by selecting a box's text, copying it and reading Weston's
# clipboard with wl-paste.
set -euo pipefail

program=${1:?usage: wayland_session.sh PATH-TO-internet-cost}
workdir=$(mktemp -d)
xvfb_pid=""
weston_pid=""
program_pid=""

cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
  [[ -n "$weston_pid" ]] && kill "$weston_pid" 2>/dev/null || true
  # Waited for: an X server still on its way out can take the next one's socket with it.
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -n "$program_pid" ]] && ! kill -0 "$program_pid" 2>/dev/null &&
    echo "the program is no longer running" >&2
  local shot="${TMPDIR:-/tmp}/internet-cost-wayland-failure.png"
  [[ -n "${DISPLAY:-}" ]] && import -display "$DISPLAY" -window root "$shot" 2>/dev/null &&
    echo "the screen at the failure: $shot" >&2
  if [[ -s "$workdir/program.log" ]]; then
    echo "--- the program's last requests and events:" >&2
    tail -n 30 "$workdir/program.log" >&2
  fi
  [[ -s "$workdir/weston.log" ]] && { echo "--- Weston's log:" >&2; tail -n 15 "$workdir/weston.log" >&2; }
  exit 1
}

# Runs a command every tenth of a second until it succeeds or the seconds run out.
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

for tool in Xvfb weston weston-debug wl-copy wl-paste xdotool import; do
  command -v "$tool" >/dev/null || fail "$tool is missing; tools/install-deps.sh test installs it"
done

# A display of our own; -displayfd picks a free number and writes it out. It is larger than
# Weston's window, so that the pointer can be taken out of that window and brought back in.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
poll 10 test -s "$workdir/display" || fail "Xvfb did not start: $(cat "$workdir/xvfb.log")"
export DISPLAY=":$(head -n1 "$workdir/display")"

# Weston with a runtime directory and a socket of its own.
export XDG_RUNTIME_DIR="$workdir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# shellcheck source=tests/e2e/nested_weston.sh
. "$(dirname "$0")/nested_weston.sh"
start_weston "$workdir"
export WAYLAND_DISPLAY=$weston_socket

cost_title="Internet Cost          "
download_title="How long is this going to take?!"
app_id=org.internetcost.internetcost
# Both windows as Weston sees them: the client area with Qt's title bar, 30 pixels, above it and
# a border of 3 round the rest.
cost_size="317 372"
download_size="337 244"
bar=30
border=3

window_app_id() {
  scene_graph | awk -v window="top-level window '$1' of " '
    index($0, window) { sub(/.* of /, ""); sub(/, 0x[0-9a-f]+\):$/, ""); print; exit }'
}

window_shown() { [[ -n "$(window_box "$1")" ]]; }
window_gone() { [[ -z "$(window_box "$1")" ]]; }
window_at() { [[ "$(window_box "$1")" == "$2" ]]; }

# Moves the pointer to a point of a window, counted from the top left of its title bar.
point_at() {
  local box
  read -r -a box <<<"$(window_box "$1")"
  ((${#box[@]} == 4)) || fail "the window '$1' is not on the screen"
  local x=$2 y=$3
  ((x < 0)) && x=$((box[2] + x))  # a negative x counts from the right edge
  xdotool mousemove --sync $((origin_x + box[0] + x)) $((origin_y + box[1] + y))
}

click_frame() { point_at "$1" "$2" "$3" && xdotool click "${@:4}" 1; }
click_client() { click_frame "$1" $((border + $2)) $((bar + $3)); }

# The title bar's buttons, at its middle, counted from the right edge.
close_button=-17
maximise_button=-40
minimise_button=-63

program_alive() { kill -0 "$program_pid" 2>/dev/null; }
program_gone() { ! program_alive; }

# Under AddressSanitizer the program's leaks go unchecked here: Qt's Wayland plugin keeps every
# text copied to the clipboard, and some of its protocol objects, to the end of the process. The
# X sessions check them.
# Any arguments are further NAME=VALUE settings of its environment.
start_program() {
  : >"$workdir/program.log"
  env -u DISPLAY -u QT_WAYLAND_DISABLE_WINDOWDECORATION -u QT_WAYLAND_DECORATION \
    -u QT_WAYLAND_SHELL_INTEGRATION QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" \
    "$program" >"$workdir/program.out" 2>"$workdir/program.log" &
  program_pid=$!
}

# Waits for the program to end by itself and checks it ended well.
expect_program_end() {
  poll 10 program_gone || fail "$1 did not end the program"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  [[ $status -eq 0 ]] || fail "the program ended with status $status"
  ! grep -m1 'wl_display@1\.error' "$workdir/program.log" >&2 ||
    fail "the compositor reported a protocol error"
  echo "ok: $1 ends the program with status 0"
}

# Drags a window by its title bar until its top left is at x y. The drag waits for Weston to
# take the window (it does once the program asks it to move it) before it goes to the target,
# so the window lands exactly there.
place_window() {
  local title=$1 x=$2 y=$3 box
  read -r -a box <<<"$(window_box "$title")"
  point_at "$title" 100 $((bar / 2))
  xdotool mousedown 1
  local step=0
  until [[ "$(window_box "$title")" != "${box[*]}" ]]; do
    ((++step <= 100)) || fail "Weston did not move the window '$title'"
    xdotool mousemove_relative --sync 1 0
    sleep 0.05
  done
  local moved
  read -r -a moved <<<"$(window_box "$title")"
  eval "$(xdotool getmouselocation --shell)"
  xdotool mousemove --sync $((X + x - moved[0])) $((Y + y - moved[1])) mouseup 1
  poll 10 window_at "$title" "$x $y ${box[2]} ${box[3]}" ||
    fail "the window '$title' is at $(window_box "$title"), not at $x $y"
}

# Weston takes the X server's events in order: once it has moved its cursor to where the pointer
# went last, it has dealt with every key and button sent before.
cursor_position() {
  scene_graph | awk 'index($0, "role wl_pointer-cursor") { getline; print; exit }'
}

cursor_moved_from() { [[ "$(cursor_position)" != "$1" ]]; }

weston_caught_up() {
  local before
  before=$(cursor_position)
  eval "$(xdotool getmouselocation --shell)"
  xdotool mousemove --sync $((X > origin_x + 1 ? X - 1 : X + 1)) "$Y"
  poll 10 cursor_moved_from "$before" || fail "Weston stopped following the pointer"
}

# Reads a box of a window: a click into it, Ctrl+A and Ctrl+C, and Weston's clipboard. A marker
# copied first tells a copy not yet made from one that is. wl-copy and wl-paste take the keyboard
# focus for a moment, so each waits until Weston has handed every key sent before to the program.
clipboard_is() { [[ "$(wl-paste --no-newline 2>/dev/null)" == "$1" ]]; }

clipboard_changed() {
  local text
  text=$(wl-paste --no-newline 2>/dev/null) || return 1
  [[ "$text" != "$1" ]] && printf '%s' "$text" >"$workdir/clipboard"
}

read_box() {
  local marker="marker-$RANDOM"
  weston_caught_up
  printf '%s' "$marker" | wl-copy >/dev/null 2>&1
  poll 10 clipboard_is "$marker" || fail "wl-copy did not take the clipboard"
  click_client "$1" "$2" "$3"
  xdotool key --clearmodifiers ctrl+a ctrl+c
  weston_caught_up
  poll 10 clipboard_changed "$marker" || fail "nothing was copied from the window '$1'"
  cat "$workdir/clipboard"
}

expect_box() {
  local what=$1 expected=$2 actual
  actual=$(read_box "$3" "$4" "$5")
  [[ "$actual" == "$expected" ]] || fail "$what: expected '$expected', read '$actual'"
  echo "ok: $what is '$actual'"
}

type_into() {
  click_client "$1" "$2" "$3"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 50 "$4"
}

# Weston's window switcher, Super with Tab, shows minimised windows while Super is held and
# brings back the one it stops at. Where it starts depends on which window has the focus, so the
# restore tries one Tab, then two, then three.
restore_minimised() {
  local title=$1 tabs i
  for tabs in 1 2 3; do
    xdotool keydown super
    for ((i = 0; i < tabs; ++i)); do xdotool key Tab; done
    xdotool keyup super
    weston_caught_up
    window_shown "$title" && return 0
  done
  return 1
}

# Each title bar action leaves the window where and as large as it was. The box read afterwards
# makes sure the program has dealt with the action and with whatever the compositor answered.
expect_title_bar_action_harmless() {
  local title=$1 action=$2 place=$3
  shift 3
  expect_box "after $action on '$title', the box" "$@"
  program_alive || fail "$action on '$title' ended the program"
  [[ "$(window_box "$title")" == "$place" ]] ||
    fail "$action on '$title' left it at $(window_box "$title"), not at $place"
}

title_bar_actions() {
  local title=$1 place
  shift
  place=$(window_box "$title")

  click_frame "$title" "$maximise_button" $((bar / 2))
  expect_title_bar_action_harmless "$title" "the maximise button" "$place" "$@"

  click_frame "$title" 100 $((bar / 2)) --repeat 2 --delay 80
  expect_title_bar_action_harmless "$title" "a double click on the title bar" "$place" "$@"

  click_frame "$title" "$minimise_button" $((bar / 2))
  poll 10 window_gone "$title" || fail "the minimise button left '$title' on the screen"
  restore_minimised "$title" || fail "Weston's window switcher did not bring '$title' back"
  expect_title_bar_action_harmless "$title" "minimising and restoring" "$place" "$@"
}

# --- One session: the rules, every title bar action, and the windows' lifetimes.
start_program
poll 30 window_shown "$cost_title" || fail "the cost window did not show"
echo "ok: the cost window shows"
[[ "$(window_app_id "$cost_title")" == "$app_id" ]] ||
  fail "the cost window's app id is '$(window_app_id "$cost_title")', not $app_id"
echo "ok: the program's app id is $app_id"
place_window "$cost_title" 16 48
[[ "$(window_box "$cost_title")" == "16 48 $cost_size" ]] ||
  fail "the cost window is $(window_box "$cost_title"), not $cost_size"
echo "ok: the cost window moves with its title bar and keeps its size"

# The minutes box, then Enter; the result box.
type_into "$cost_title" 236 28 "10"
xdotool key Return
expect_box "the cost of 10 minutes at the weekend with both discounts" "0.1125" \
  "$cost_title" 236 284

title_bar_actions "$cost_title" "0.1125" "$cost_title" 236 284

click_client "$cost_title" 60 268
poll 30 window_shown "$download_title" || fail "How Long?! did not open the download window"
echo "ok: How Long?! opens the download window"
[[ "$(window_app_id "$download_title")" == "$app_id" ]] ||
  fail "the download window's app id is '$(window_app_id "$download_title")', not $app_id"
place_window "$download_title" 480 48
[[ "$(window_box "$download_title")" == "480 48 $download_size" ]] ||
  fail "the download window is $(window_box "$download_title"), not $download_size"

title_bar_actions "$download_title" "0" "$download_title" 284 129

# Closed from its title bar, the download window is gone; How Long?! makes a new one, whose size
# box shows its first value again.
type_into "$download_title" 284 49 "7"
expect_box "the size typed into the download window" "7" "$download_title" 284 49
click_frame "$download_title" "$close_button" $((bar / 2))
poll 10 window_gone "$download_title" || fail "the close button left the download window"
program_alive || fail "closing the download window ended the program"
click_client "$cost_title" 60 268
poll 30 window_shown "$download_title" || fail "How Long?! did not open the download window again"
place_window "$download_title" 480 48
expect_box "after a close from the title bar, How Long?! opens a new download window: its size" \
  "0" "$download_title" 284 49

# The cost window closed from its title bar: the download window still shows, and the program
# runs until that closes too.
click_frame "$cost_title" "$close_button" $((bar / 2))
poll 10 window_gone "$cost_title" || fail "the close button left the cost window"
program_alive || fail "closing the cost window ended the program with the download window shown"
expect_box "with the cost window closed, the download window's speed" "0" "$download_title" 284 129
click_frame "$download_title" "$close_button" $((bar / 2))
expect_program_end "closing the last window from its title bar"

# --- A second session: EXIT ends the program with both windows shown.
start_program
poll 30 window_shown "$cost_title" || fail "the cost window did not show"
place_window "$cost_title" 16 48
click_client "$cost_title" 60 268
poll 30 window_shown "$download_title" || fail "How Long?! did not open the download window"
place_window "$download_title" 480 48
click_client "$cost_title" 28 328
expect_program_end "EXIT"

# --- A third session with the title bar a GNOME desktop gets from Qt 6.8 (Debian 13), whose double
# click asks for the maximised state; it shows no buttons where no desktop portal says which.
# Qt 6.4 (Debian 12) has no such title bar. Its frame is larger than the other's: where the client
# area lies in it follows from the cost window's size as Weston sees it and its designed size.
qt_plugins="$(dirname "$(ldd "$program" | awk '$1 ~ /^libQt6Core\.so/ { print $3 }')")/qt6/plugins"
if [[ -e "$qt_plugins/wayland-decoration-client/libadwaita.so" ]]; then
  start_program QT_WAYLAND_DECORATION=adwaita
  poll 30 window_shown "$cost_title" || fail "the cost window did not show with GNOME's title bar"
  read -r -a box <<<"$(window_box "$cost_title")"
  border=$(((box[2] - 311) / 2))
  bar=$((box[3] - 339 - border))
  place_window "$cost_title" 16 48
  type_into "$cost_title" 236 28 "10"
  xdotool key Return
  expect_box "with GNOME's title bar, the cost of 10 minutes" "0.1125" "$cost_title" 236 284
  place=$(window_box "$cost_title")
  click_frame "$cost_title" 100 $((bar / 2)) --repeat 2 --delay 80
  expect_title_bar_action_harmless "$cost_title" "a double click on GNOME's title bar" "$place" \
    "0.1125" "$cost_title" 236 284
  click_client "$cost_title" 28 328
  expect_program_end "EXIT, with GNOME's title bar,"
else
  echo "skip: this Qt has no GNOME title bar in $qt_plugins/wayland-decoration-client"
fi
