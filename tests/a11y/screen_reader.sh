#!/usr/bin/env bash
# The program as a blind user meets it: on an X server of its own, with a session bus, the
# accessibility bus and Orca, Debian's screen reader, all started here and stopped at the end.
# The screen reader flag is set before the program starts, as a desktop does at login; Orca runs
# with a silent speech server and writes what it would say to its debug log. The test reads the
# accessible tree of both windows (check_tree.py) and does the whole task from the keyboard,
# checking that Orca speaks each result and each failure, what it says as the focus arrives, and
# that every number it reads from a box is the whole number.
#
# usage: screen_reader.sh PATH-TO-internet-cost [TRANSCRIPT-FILE]
set -euo pipefail

program=$(realpath "${1:?usage: screen_reader.sh PATH-TO-internet-cost [TRANSCRIPT-FILE]}")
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

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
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

# Orca, speaking into its log only: speech on (a silenced Orca drops some messages), with a
# speech server that synthesises nothing.
mkdir -p "$scratch/orca"
/usr/bin/python3 - "$scratch/orca/user-settings.conf" <<'PY'
import json, sys
general = {"firstStart": False, "enableSpeech": True, "enableBraille": False, "enableSound": False,
           "speechServerFactory": "nullspeechfactory",
           "speechFactoryModules": ["nullspeechfactory"], "speechServerInfo": None,
           "startingProfile": ["Default", "default"], "activeProfile": ["Default", "default"]}
json.dump({"general": general, "profiles": {"default": dict(general, profile=["Default", "default"])},
           "pronunciations": {}, "keybindings": {}}, open(sys.argv[1], "w"))
PY
PYTHONPATH="$here/silent_orca" /usr/bin/python3 "$here/silent_orca/orca_launch.py" \
  --user-prefs "$scratch/orca" --debug-file="$say_log" >/dev/null 2>&1 &
pids+=($!)
wait_until 30 grep -q "ORCA: Starting ATSPI registry" "$say_log" || fail "Orca did not start"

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

step() { echo "$(date +%H:%M:%S.%6N) ---- $*" >>"$marks"; }
key() {
  step "key $*"
  xdotool key --clearmodifiers "$@"
  settle
}
type_text() {
  step "type $1"
  xdotool type --delay 40 "$1"
  settle
}
replace_text() {
  key ctrl+a
  type_text "$1"
}

"$program" >"$scratch/program.log" 2>&1 &
pids+=($!)
wait_until 20 xdotool search --onlyvisible --name "^Internet Cost" ||
  fail "the cost window did not show: $(cat "$scratch/program.log")"
cost=$(xdotool search --onlyvisible --name "^Internet Cost" | head -n1)
# No window manager: the program's window takes the X focus from here, as a desktop gives it.
xdotool windowfocus --sync "$cost"
expect "the cost window opens" "Internet Cost +frame"
settle
heard=$(spoken | wc -l)

echo "The cost window's accessible tree:"
/usr/bin/python3 "$here/check_tree.py" internet-cost "Internet Cost          " ||
  fail "the cost window's tree differs"

# The task, from the keyboard alone. The focus starts in the minutes box.
type_text 10
key Return
expect "Enter writes the cost" '^notification Total cost \(£\) 0\.1125\.?$'
key Return
expect "the same cost again is spoken again" '^notification Total cost \(£\) 0\.1125\.?$'
key Tab
expect "Tab reaches the result by its name" '^Total cost \(£\) text'
expect "and reads the whole cost" '^0\.1125 selected\.?$'
key Tab
expect "the band's group is named" 'Charge band panel'
expect "the selected band" 'weekend'
key Down Down Down
expect "arrows move between bands" 'Custom'
key shift+Tab shift+Tab shift+Tab shift+Tab
expect "Shift+Tab comes back to the minutes" '^Minutes Connected'
expect "and reads them whole" '^10 selected\.?$'
key Return
expect "a failure is spoken" '^notification cost per minute: not a number\.?$'
key Tab Tab Tab Tab Tab
expect "the rate box reads its label" '^cost per minute editable combo box'
replace_text 0.02
key Tab
expect "the connection box reads its label" '^connect editable combo box'
replace_text 0.10
key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
expect "back in the minutes box" '^Minutes Connected'
replace_text 30
key Return
expect "the custom cost" '^notification Total cost \(£\) 0\.7\.?$'
# Orca's "speak the current line" of flat review, KP_8 (KP_Up) in its desktop layout.
replace_text 12345
key KP_Up
expect "the current line is the whole minutes" '^12345$'

key Tab Tab Tab Tab Tab Tab Tab
expect "How Long?! and what it does" 'How Long\?! push button'
expect "its description" 'Calculate exactly how long a file will take to download'
key space
expect "the download window opens" 'How long is this going to take\?! frame'
expect "with the focus on the size bar" 'File size slider scroll bar'
expect "which tells how to set the size from the keyboard" 'type the size into that box'

echo "The download window's accessible tree:"
/usr/bin/python3 "$here/check_tree.py" internet-cost "How long is this going to take?!" ||
  fail "the download window's tree differs"

key Tab Tab
expect "the size box" '^Size of file to download \(Mbs\)'
replace_text 1
key Tab
expect "the speed box" '^Average Download Speed \(Kbs/sec\)'
replace_text 3
key Tab
expect "Calculate" '^Calculate push button'
key space
expect "Calculate writes the time" '^notification Download time \(mins\) 5\.68888888888889\.?$'
key shift+Tab
replace_text abc
key Tab space
expect "a speed that is not a number" \
  '^notification Average Download Speed \(Kbs/sec\): not a number\.?$'
key Tab
expect "the time box by its name" '^Download time \(mins\)'
expect "and the whole time" '^5\.68888888888889 selected\.?$'
key shift+Tab shift+Tab shift+Tab
expect "back in the size box" '^Size of file to download \(Mbs\)'
replace_text 25
key Tab
replace_text 5.6
key Tab space
expect "Calculate writes the new time" '^notification Download time \(mins\) 76\.1904761904762\.?$'
key Tab
expect "Tab after Calculate reaches the time box" '^Download time \(mins\) text'
expect "and reads the whole time" '^76\.1904761904762 selected\.?$'
key Tab
expect "Exit and what it does" 'Exit push button'
expect "its description" 'Hides this window'

if [[ -n "$transcript" ]]; then
  { spoken | sed 's/^/SAY  /'; } >"$scratch/said"
  grep -a "SPEECH OUTPUT: '" "$say_log" | sed -E "s/^([0-9:.]+) - SPEECH OUTPUT: '(.*)'.*$/\1 SAY  \2/" |
    sed -E "s/'( voice=[A-Za-z_-]+)? ?\[?\{.*$//" | cat - "$marks" | sort >"$transcript"
  echo "transcript: $transcript"
fi
echo "ok: the whole task done from the keyboard, every result and failure spoken"
