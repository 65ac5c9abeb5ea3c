#!/usr/bin/env bash
# Drives the built program on a real X server the way a person would: the keyboard and the
# mouse go in through xdotool, and results come out by selecting a box's text, copying it and
# reading the clipboard. PATH may also be a command that starts the program another way (under
# Wine, say).
set -euo pipefail

program=${1:?usage: drive_program.sh PATH-TO-internet-cost}
workdir=$(mktemp -d)
xvfb_pid=""
program_pid=""

cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
  # Waited for: an X server still on its way out can take the next one's socket with it.
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -n "$program_pid" ]] && ! kill -0 "$program_pid" 2>/dev/null &&
    echo "the program is no longer running" >&2
  [[ -s "$workdir/program.log" ]] && { echo "--- what it said:" >&2; cat "$workdir/program.log" >&2; }
  local shot="${TMPDIR:-/tmp}/internet-cost-e2e-failure.png"
  [[ -n "${DISPLAY:-}" ]] && import -display "$DISPLAY" -window root "$shot" 2>/dev/null &&
    echo "the screen at the failure: $shot" >&2
  exit 1
}

# A display of our own; -displayfd picks a free number and writes it out.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$workdir/display" ]] && break
  sleep 0.1
done
[[ -s "$workdir/display" ]] || fail "Xvfb did not start: $(cat "$workdir/xvfb.log")"
export DISPLAY=":$(head -n1 "$workdir/display")"

wait_for_window() {
  local name id=""
  name=$(sed 's/[][\\^$.*?+(){}|]/\\&/g' <<<"$1")  # the title is matched as a pattern
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Window-relative clicks and drags, in the layout's pixels.
click() { xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }

read_box() {
  local window=$1 x=$2 y=$3
  echo -n "" | xclip -selection clipboard
  click "$window" "$x" "$y"
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.2
  xclip -o -selection clipboard 2>/dev/null || true
  echo
}

expect_box() {
  local what=$1 expected=$2 actual
  actual=$(read_box "$3" "$4" "$5")
  actual=${actual%$'\n'}
  [[ "$actual" == "$expected" ]] || fail "$what: expected '$expected', read '$actual'"
  echo "ok: $what is '$actual'"
}

drag() {
  local window=$1 from_x=$2 y=$3 to_x=$4
  xdotool mousemove --sync --window "$window" "$from_x" "$y" mousedown 1
  for x in $(seq "$from_x" 12 "$to_x") "$to_x"; do
    xdotool mousemove --sync --window "$window" "$x" "$y"
  done
  xdotool mouseup 1
}

"$program" >"$workdir/program.log" 2>&1 &
program_pid=$!

cost=$(wait_for_window "Internet Cost          ") || fail "the cost window did not show"
echo "ok: the cost window shows"
xdotool windowfocus --sync "$cost"

# The focus starts in the minutes box: typing goes there, and Enter writes the cost.
xdotool type --delay 50 "10"
xdotool key Return
expect_box "the cost of 10 minutes at the weekend with both discounts" "0.1125" "$cost" 210 288

# "How Long?!"
click "$cost" 60 268
download=$(wait_for_window "How long is this going to take?!") || fail "the download window did not show"
echo "ok: How Long?! opens the download window"
xdotool windowfocus --sync "$download"

# Drag both thumbs from their left ends to far beyond their right ends.
drag "$download" 180 24 330
drag "$download" 180 104 330
expect_box "the size after a drag to the right end" "25" "$download" 284 49
expect_box "the speed after a drag to the right end" "5.6" "$download" 284 129
click "$download" 196 172
expect_box "the download time" "76.1904761904762" "$download" 256 172

# The download window's "Exit" hides that window alone; "How Long?!" brings it back as it was.
click "$download" 48 172
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "^How long is this going to take" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name "^How long is this going to take" >/dev/null 2>&1 &&
  fail "the download window's Exit did not hide it"
kill -0 "$program_pid" 2>/dev/null || fail "the download window's Exit ended the program"
wait_for_window "Internet Cost          " >/dev/null || fail "the download window's Exit hid the cost window"
echo "ok: the download window's Exit hides that window alone"
click "$cost" 60 268
download=$(wait_for_window "How long is this going to take?!") || fail "How Long?! did not bring the download window back"
expect_box "the size when the download window comes back" "25" "$download" 284 49

# "EXIT" ends the program whatever the download window is doing.
xdotool windowfocus --sync "$cost"
click "$cost" 28 328
for _ in $(seq 50); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then fail "EXIT did not end the program"; fi
wait "$program_pid" && status=0 || status=$?
program_pid=""
[[ $status -eq 0 ]] || fail "the program ended with status $status: $(cat "$workdir/program.log")"
echo "ok: EXIT ends the program"
