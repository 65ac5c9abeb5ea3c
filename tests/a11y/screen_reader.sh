#!/usr/bin/env bash
# The program as a blind user meets it: on an X server of its own, with a session bus, the
# accessibility bus and Orca, Debian's screen reader, all started here and stopped at the end.
# The screen reader flag is set before the program starts, as a desktop does at login; Orca runs
# with a silent speech server and writes what it would say to its debug log. The test reads the
# accessible tree of both windows (check_tree.py) and does the whole task from the keyboard, one
# key at a time, then clicks into boxes, checking every utterance Orca says to each key and click,
# in order: each result and each failure, what it says as the focus arrives in each box, and that
# every number it reads from a box is the whole number. Orca 43 (Debian 12) and 48 (Debian 13)
# word some of these differently, and each is held to its own words.
#
# With --wayland the program is a Wayland client of Weston, nested in the X server, and is held to
# the same words: keys go in through Weston's window, and clicks go where Weston placed the window.
# First it is held to being one: Weston shows its window, and it has no X connection of its own.
# Orca stays an X client, as it is on a Wayland desktop, where it needs Xwayland for its own keys.
#
# usage: screen_reader.sh [--wayland] PATH-TO-internet-cost [TRANSCRIPT-FILE]
set -euo pipefail

refuse() {
  echo "FAIL: $*" >&2
  echo "usage: screen_reader.sh [--wayland] PATH-TO-internet-cost [TRANSCRIPT-FILE]" >&2
  exit 2
}
wayland=false
if [[ ${1:-} == --wayland ]]; then
  wayland=true
  shift
fi
# An option anywhere else is refused, --wayland after the program too: taken for the transcript's
# name, it would have the X session run again in the Wayland one's place, and pass.
for argument; do
  case $argument in
    --wayland) refuse "--wayland comes before the program" ;;
    -*) refuse "no option $argument" ;;
  esac
done
(($# >= 1)) || refuse "no program given"
(($# <= 2)) || refuse "too many arguments: $*"
[[ -f $1 && -x $1 ]] || refuse "$1 is not a program"
program=$(realpath "$1")
transcript=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
pids=()
cleanup() {
  local i pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill -TERM "$pid" 2>/dev/null || continue
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

say_log="$scratch/orca-debug.out"
marks="$scratch/marks"
# What Orca has said so far, one utterance a line.
spoken() {
  grep -a "SPEECH OUTPUT: '" "$say_log" 2>/dev/null |
    sed -E "s/^.*SPEECH OUTPUT: '//; s/'( voice=[A-Za-z_-]+)? ?\[?\{.*$//; s/'$//"
}
heard=0

fail() {
  echo "FAIL: $*" >&2
  echo "--- what Orca said since the last step that passed:" >&2
  spoken | tail -n +$((heard + 1)) >&2 || true
  exit 1
}

wait_until() {  # wait_until SECONDS COMMAND...
  local end=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# Everything private: runtime folder, home (Orca keeps its settings there), buses.
export XDG_RUNTIME_DIR="$scratch/runtime" HOME="$scratch/home" LANG=C.UTF-8 LC_ALL=C.UTF-8
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY \
  NO_AT_BRIDGE GTK_MODULES SESSION_MANAGER WAYLAND_DISPLAY QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME

# Under Weston, room around its window of 1024x768 for the pointer to come into it from outside.
screen=1024x768
$wayland && screen=1280x800
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
pids+=($!)
wait_until 10 test -s "$scratch/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$scratch/display")"

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$scratch/bus" >/dev/null 2>&1 &
pids+=($!)
wait_until 10 test -s "$scratch/bus" || fail "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$scratch/bus")
export DBUS_SESSION_BUS_ADDRESS

# The bus launcher owns org.a11y.Bus and starts the accessibility bus; the registry comes up on
# that bus when first asked for.
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
a11y_bus_owned() {
  gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.NameHasOwner org.a11y.Bus | grep -q true
}
wait_until 10 a11y_bus_owned || fail "the accessibility bus did not start"
a11y_address=$(gdbus call --session -d org.a11y.Bus -o /org/a11y/bus -m org.a11y.Bus.GetAddress |
  sed "s/^('\(.*\)',)$/\1/")
gdbus call -a "$a11y_address" -d org.a11y.atspi.Registry -o /org/a11y/atspi/registry \
  -m org.a11y.atspi.Registry.GetRegisteredEvents >/dev/null 2>&1 || true
gdbus call --session -d org.a11y.Bus -o /org/a11y/bus -m org.freedesktop.DBus.Properties.Set \
  org.a11y.Status ScreenReaderEnabled "<true>" >/dev/null

# What Orca says differs from release to release: each line this test expects says on which
# releases it is said, or that it is said on all.
orca_version=$(/usr/bin/python3 -c 'from orca import orca_platform; print(orca_platform.version)')
orca=${orca_version%%.*}
case $orca in
  # The last line Orca writes before it listens for events.
  43) started="ORCA: Starting ATSPI registry" ;;
  48) started="ORCA: Starting Atspi main event loop" ;;
  *) fail "Orca $orca_version: this test knows the words of Orca 43 (Debian 12) and 48 (Debian 13)" ;;
esac
echo "Orca $orca_version"

# Orca, speaking into its log only: speech on (a silenced Orca drops some messages), with a
# speech server that synthesises nothing, and no echo of the keys pressed, so that each key's
# utterances are what arrived at the focus or what the program announced.
mkdir -p "$scratch/orca"
/usr/bin/python3 - "$scratch/orca/user-settings.conf" <<'PY'
import json, sys
general = {"firstStart": False, "enableSpeech": True, "enableBraille": False, "enableSound": False,
           "enableKeyEcho": False, "enableEchoByCharacter": False, "enableEchoByWord": False,
           "speechServerFactory": "nullspeechfactory",
           "speechFactoryModules": ["nullspeechfactory"], "speechServerInfo": None,
           "startingProfile": ["Default", "default"], "activeProfile": ["Default", "default"]}
json.dump({"general": general, "profiles": {"default": dict(general, profile=["Default", "default"])},
           "pronunciations": {}, "keybindings": {}}, open(sys.argv[1], "w"))
PY
# No compiled Python is left in the source tree.
PYTHONPATH="$here/silent_orca" PYTHONDONTWRITEBYTECODE=1 \
  /usr/bin/python3 "$here/silent_orca/orca_launch.py" \
  --user-prefs "$scratch/orca" --debug-file="$say_log" >/dev/null 2>&1 &
pids+=($!)
wait_until 30 grep -q "$started" "$say_log" || fail "Orca did not start"

# Waits until Orca's log has stood still for 0.7 s: it has done with the last event.
settle() {
  local last=-1 now still=0
  for _ in $(seq 100); do
    now=$(stat -c %s "$say_log")
    if [[ "$now" == "$last" ]]; then
      ((++still >= 7)) && return 0
    else
      still=0
      last=$now
    fi
    sleep 0.1
  done
}

# expect WHAT REGEX: Orca has said something matching REGEX since the last expectation met.
expect() {
  local what=$1 pattern=$2 end=$((SECONDS + 15)) match
  while :; do
    # The first utterance since then that matches, as "offset:utterance".
    if match=$(spoken | tail -n +$((heard + 1)) | grep -n -E -m1 -- "$pattern"); then
      heard=$((heard + ${match%%:*}))
      echo "ok: $what: Orca says \"${match#*:}\""
      return 0
    fi
    ((SECONDS < end)) || fail "$what: Orca said nothing matching /$pattern/"
    sleep 0.1
  done
}

# The utterances this release's Orca says for LINE...: a line "43:words" or "48:words" is said by
# that release alone, any other by both; "notification:message" is how each speaks a notification.
words() {
  local line
  for line in "$@"; do
    case $line in
      notification:*)
        if ((orca == 43)); then
          echo "notification ${line#notification:}."
        else
          printf 'notification\n%s\n' "${line#notification:}"
        fi
        ;;
      [0-9][0-9]:*) [[ ${line%%:*} == "$orca" ]] && echo "${line#*:}" ;;
      *) echo "$line" ;;
    esac
  done
  return 0
}

# hears WHAT LINE...: since the last step checked, Orca has said exactly these utterances, in this
# order, nothing missing between them and nothing more.
hears() {
  local what=$1 expected said end=$((SECONDS + 15))
  shift
  expected=$(words "$@")
  while :; do
    said=$(spoken | tail -n +$((heard + 1)))
    if [[ "$said" == "$expected" ]]; then
      settle
      said=$(spoken | tail -n +$((heard + 1)))
      [[ "$said" == "$expected" ]] && break
    fi
    # Still on its way while what was said so far begins what is expected.
    if [[ "$expected" != "$said"* || -z "$expected" ]] || ((SECONDS >= end)); then
      echo "FAIL: $what: Orca's words differ from what Orca $orca says; expected:" >&2
      printf '%s\n' "$expected" | sed 's/^/  > /' >&2
      fail "$what"
    fi
    sleep 0.1
  done
  heard=$((heard + $(printf '%s\n' "$expected" | grep -c '')))
  echo "ok: $what: Orca says \"${expected//$'\n'/\" \"}\""
}

# What Orca says to a step that is not checked, typing into a box, is passed over.
pass_over() { heard=$(spoken | wc -l); }

step() { echo "$(date +%H:%M:%S.%6N) ---- $*" >>"$marks"; }
# One key at a time, and the next only once Orca has done with it: Orca skips some announcements
# when keys come quickly.
key() {
  local k
  for k; do
    step "key $k"
    xdotool key --clearmodifiers "$k"
    settle
  done
}
type_text() {
  step "type $1"
  xdotool type --delay 40 "$1"
  settle
}
replace_text() {
  key ctrl+a
  type_text "$1"
  pass_over
}

# click_box WINDOW-TITLE BOX-NAME: one click in the middle of a text box, found where the
# accessible tree places it in its window. Under X that is where it lies on the screen. A Wayland
# client does not know where its window is: the box's place is taken from the window's, and the
# window's client area from where Weston put it, inside the frame Qt draws, a title bar above and
# an equal border on the other three sides.
click_box() {
  local at window_x window_y window_width window_height box_x box_y
  at=$(/usr/bin/python3 - "$1" "$2" <<'PY'
import sys

import pyatspi
title, name = sys.argv[1:]
for app in pyatspi.Registry.getDesktop(0):
    if app is None or app.name != "internet-cost":
        continue
    for window in app:
        if window is None or window.name != title:
            continue
        box = pyatspi.findDescendant(
            window, lambda o: o.name == name and o.getRole() == pyatspi.ROLE_TEXT)
        if box is not None:
            x, y, width, height = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            wx, wy, wwidth, wheight = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            print(wx, wy, wwidth, wheight, x - wx + width // 2, y - wy + height // 2)
            sys.exit(0)
sys.exit(1)
PY
  ) || fail "no box \"$2\" in the window \"$1\""
  read -r window_x window_y window_width window_height box_x box_y <<<"$at"
  if $wayland; then
    local frame border
    read -r -a frame <<<"$(window_box "$1")"
    ((${#frame[@]} == 4)) || fail "Weston does not show the window \"$1\""
    border=$(((frame[2] - window_width) / 2))
    window_x=$((origin_x + frame[0] + border))
    window_y=$((origin_y + frame[1] + frame[3] - window_height - border))
  fi
  step "click $2"
  xdotool mousemove $((window_x + box_x)) $((window_y + box_y)) click 1
  settle
}

# hears_click WHAT LINE UTTERANCE...: what Orca says to a click into a box, as hears does. Orca 43
# asks on the button press whether the box under the pointer has the focus, and where the program
# has already given it, takes its own focus there silently; it then speaks only the line the
# cursor is told on, LINE. Which comes first is a matter of milliseconds.
hears_click() {
  local what=$1 line=$2
  shift 2
  settle
  if ((orca == 43)) && [[ "$(spoken | tail -n +$((heard + 1)))" == "$line" ]]; then
    heard=$((heard + 1))
    echo "ok: $what: Orca, told of the press first, says \"$line\""
    return 0
  fi
  hears "$what" "$@"
}

# The X servers that process PID is connected to, by their sockets: ss names the other end of each
# of its sockets by number, and the X server's end of a client's connection by the server's path.
x_connections_of() {
  local sockets
  sockets=$(ss -x -p -H)
  awk -v pid="pid=$1," '
    NR == FNR { if (index($0, pid)) peer[$8]; next }
    ($6 in peer) && $5 ~ /\/tmp\/\.X11-unix\/X[0-9]+$/ { print $5 }' \
    <(printf '%s\n' "$sockets") <(printf '%s\n' "$sockets") | sort -u | paste -sd' '
}

if $wayland; then
  # shellcheck source=tests/e2e/nested_weston.sh
  . "$here/../e2e/nested_weston.sh"
  start_weston "$scratch"
  pids+=("$weston_pid")
  # Without DISPLAY, a program that fell back to X would not start at all. Only the program has
  # WAYLAND_DISPLAY: with it, at-spi2-core 2.56 (Debian 13) would no longer give Orca its keys
  # from the X server (atspi_device_new_full).
  env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$weston_socket" \
    "$program" >"$scratch/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  # Weston gives a new window its keyboard focus, and has the X focus for the keys.
  cost_shown() { [[ -n $(window_box "Internet Cost          ") ]]; }
  wait_until 20 cost_shown ||
    fail "the cost window did not show: $(cat "$scratch/program.log")"
  # Before a word of Orca's is taken, the program is held to being a Wayland client: the window
  # Weston shows is its own process's, and it has no connection to an X server, through which
  # Orca would hear it as under X.
  shown_by=$(scene_graph | awk -v window="top-level window 'Internet Cost          ' of " '
    index($0, window) && match($0, /PID [0-9]+/) { print substr($0, RSTART + 4, RLENGTH - 4) }')
  [[ $shown_by == "$program_pid" ]] || fail "Weston shows the cost window for" \
    "process ${shown_by:-unnamed}, not for the program, $program_pid"
  x_connections=$(x_connections_of "$program_pid")
  [[ -z $x_connections ]] || fail "the program is connected to the X server at $x_connections"
  echo "ok: the program is a Wayland client of Weston, with no X connection"
else
  "$program" >"$scratch/program.log" 2>&1 &
  pids+=($!)
  wait_until 20 xdotool search --onlyvisible --name "^Internet Cost" ||
    fail "the cost window did not show: $(cat "$scratch/program.log")"
  cost=$(xdotool search --onlyvisible --name "^Internet Cost" | head -n1)
  # No window manager: the program's window takes the X focus from here, as a desktop gives it.
  xdotool windowfocus --sync "$cost"
fi
expect "the cost window opens" "Internet Cost +frame"
settle
heard=$(spoken | wc -l)

echo "The cost window's accessible tree:"
/usr/bin/python3 "$here/check_tree.py" internet-cost "Internet Cost          " ||
  fail "the cost window's tree differs"

# The task, from the keyboard alone, one key at a time: for each key, every utterance Orca says.
# The focus starts in the minutes box.
type_text 10
pass_over
key Return
hears "Enter writes the cost" "notification:Total cost (£) 0.1125"
key Return
hears "the same cost again is spoken again" "notification:Total cost (£) 0.1125"
key Tab
hears "Tab reaches the result by its name and reads the whole cost" "Total cost (£) text." \
  "0.1125 selected."
key Tab
hears "the band's group is named, and the selected band" "43:Text unselected." \
  "43:Charge band panel." "43:weekend." "43:selected radio button" "48:Charge band panel" \
  "48:Charge band." "48:weekend selected radio button."
key Down
hears "arrows move between bands" "43:cheap - weekday." "43:selected radio button" \
  "48:Charge band." "48:cheap - weekday selected radio button."
key Down
hears "to the peak band" "43:peek - weekday." "43:selected radio button" "48:Charge band." \
  "48:peek - weekday selected radio button."
key Down
hears "and to the custom band" "43:Custom." "43:selected radio button" "48:Charge band." \
  "48:Custom selected radio button."
key shift+Tab
hears "Shift+Tab to the second discount" "43:BT Discount Options panel." \
  "48:BT Discount Options panel" "Premier Savers check box checked."
key shift+Tab
hears "the first discount" "Family and  Friends check box checked."
key shift+Tab
hears "the result box" "Total cost (£) text." "0.1125 selected."
key shift+Tab
hears "back in the minutes box, read whole" "43:Text unselected." "Minutes Connected text." \
  "10 selected."
key Return
hears "a failure is spoken" "notification:cost per minute: not a number"
key Tab
hears "Tab to the result box" "43:Text unselected." "Total cost (£) text." "0.1125 selected."
key Tab
hears "the first discount" "43:Text unselected." "43:BT Discount Options panel." \
  "48:BT Discount Options panel" "Family and  Friends check box checked."
key Tab
hears "the second discount" "Premier Savers check box checked."
key Tab
hears "the band" "43:Charge band panel." "43:Custom." "43:selected radio button" \
  "48:Charge band panel" "48:Charge band." "48:Custom selected radio button."
key Tab
hears "the rate box reads its label and its mark" "43:cost per minute" "43:selected" \
  "43:cost per minute editable combo box." "43:cost per minute." \
  "48:cost per minute editable combo box cost per minute." "not a number."
replace_text 0.02
key Tab
hears "the connection box reads its label" "43:connection cost" "43:selected" \
  "43:connect editable combo box." "43:connection cost." \
  "48:connect connection cost editable combo box connection cost."
replace_text 0.10
key shift+Tab
hears "Shift+Tab back to the rate box" "43:0.02" "43:selected" \
  "43:cost per minute editable combo box." "43:0.02." \
  "48:cost per minute 0.02 editable combo box 0.02."
key shift+Tab
hears "the band" "43:Text unselected." "43:Charge band panel." "43:Custom." \
  "43:selected radio button" "48:Charge band panel" "48:Charge band." \
  "48:Custom selected radio button."
key shift+Tab
hears "the second discount" "43:BT Discount Options panel." "48:BT Discount Options panel" \
  "Premier Savers check box checked."
key shift+Tab
hears "the first discount" "Family and  Friends check box checked."
key shift+Tab
hears "the result box" "Total cost (£) text." "0.1125 selected."
key shift+Tab
hears "back in the minutes box" "43:Text unselected." "Minutes Connected text." "10 selected."
replace_text 30
key Return
hears "the custom cost" "notification:Total cost (£) 0.7"
# Orca's "speak the current line" of flat review, KP_8 (KP_Up) in its desktop layout.
replace_text 12345
key KP_Up
hears "the current line is the whole minutes" "12345"
key Tab
hears "Tab to the result box" "Total cost (£) text." "0.7 selected."
key Tab
hears "the first discount" "43:Text unselected." "43:BT Discount Options panel." \
  "48:BT Discount Options panel" "Family and  Friends check box checked."
key Tab
hears "the second discount" "Premier Savers check box checked."
key Tab
hears "the band" "43:Charge band panel." "43:Custom." "43:selected radio button" \
  "48:Charge band panel" "48:Charge band." "48:Custom selected radio button."
key Tab
hears "the rate box" "43:0.02" "43:selected" "43:cost per minute editable combo box." "43:0.02." \
  "48:cost per minute 0.02 editable combo box 0.02."
key Tab
hears "the connection box" "43:Text unselected." "43:0.10" "43:selected" \
  "43:connect editable combo box." "43:0.10." "48:connect 0.10 editable combo box 0.10."
key Tab
hears "How Long?! and what it does" "43:Text unselected." "43:How Long?! push button." \
  "48:How Long?! button." "Calculate exactly how long a file will take to download."
key space
expect "the download window opens" 'How long is this going to take\?! frame'
expect "with the focus on the size bar" 'File size slider scroll bar'
expect "which tells how to set the size from the keyboard" 'type the size into that box'
settle
pass_over

echo "The download window's accessible tree:"
/usr/bin/python3 "$here/check_tree.py" internet-cost "How long is this going to take?!" ||
  fail "the download window's tree differs"

key Tab
hears "the speed bar" "43:Average download speed slider scroll bar 0." \
  "48:Average download speed slider scroll bar 0 0 percent." \
  "Only a drag of the thumb writes the speed into the box beside it; from the keyboard, type the speed into that box."
key Tab
hears "the size box" "Size of file to download (Mbs) text." "0 selected."
replace_text 1
key Tab
hears "the speed box" "Average Download Speed (Kbs/sec) text." "0 selected."
replace_text 3
key Tab
hears "Calculate" "43:Calculate push button." "48:Calculate button."
key space
hears "Calculate writes the time" "notification:Download time (mins) 5.68888888888889"
key shift+Tab
hears "Shift+Tab back to the speed box" "Average Download Speed (Kbs/sec) text." "3 selected."
replace_text abc
key Tab
hears "Calculate again" "43:Calculate push button." "48:Calculate button."
key space
hears "a speed that is not a number" "notification:Average Download Speed (Kbs/sec): not a number"
key Tab
hears "the time box by its name and the whole time" "Download time (mins) text." \
  "5.68888888888889 selected." "5.68888888888889."
key shift+Tab
hears "Shift+Tab back to Calculate" "43:Text unselected." "43:Calculate push button." \
  "48:Calculate button."
key shift+Tab
hears "the speed box and its mark" "Average Download Speed (Kbs/sec) text." "abc selected." \
  "not a number."
key shift+Tab
hears "back in the size box" "43:Text unselected." "Size of file to download (Mbs) text." \
  "1 selected."
replace_text 25
key Tab
hears "the speed box and its mark again" "Average Download Speed (Kbs/sec) text." "abc selected." \
  "not a number."
replace_text 5.6
key Tab
hears "Calculate once more" "43:Calculate push button." "48:Calculate button."
key space
hears "Calculate writes the new time" "notification:Download time (mins) 76.1904761904762"
key Tab
hears "Tab after Calculate reaches the time box and reads the whole time" \
  "Download time (mins) text." "76.1904761904762 selected." "76.1904761904762."
key Tab
hears "Exit and what it does" "43:Text unselected." "43:Exit push button." "48:Exit button." \
  "Hides this window; How Long?! brings it back as it was left."

# Into a box by a click, from a button and from another box: the box is read as by Tab, without a
# selection.
click_box "How long is this going to take?!" "Size of file to download (Mbs)"
hears_click "a click into the size box reads it" "25" "Size of file to download (Mbs) text." "25."
click_box "How long is this going to take?!" "Average Download Speed (Kbs/sec)"
hears_click "a click from there into the speed box reads it" "5.6" \
  "Average Download Speed (Kbs/sec) text." "5.6."

if [[ -n "$transcript" ]]; then
  { spoken | sed 's/^/SAY  /'; } >"$scratch/said"
  grep -a "SPEECH OUTPUT: '" "$say_log" | sed -E "s/^([0-9:.]+) - SPEECH OUTPUT: '(.*)'.*$/\1 SAY  \2/" |
    sed -E "s/'( voice=[A-Za-z_-]+)? ?\[?\{.*$//" | cat - "$marks" | sort >"$transcript"
  echo "transcript: $transcript"
fi
echo "ok: the whole task done from the keyboard, every result and failure spoken"
