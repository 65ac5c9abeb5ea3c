#!/usr/bin/env bash
# The program for Windows as a screen reader on Windows reads it, through UI Automation, with the
# project's own client (uia_client.exe) under Wine, on an X server of its own:
#  - both windows' element trees, held to a table (ui_automation_cost.txt and
#    ui_automation_download.txt): each element's control type, name (what a screen reader says),
#    automation id, whether it takes the keyboard focus, and its place in the window;
#  - the focus, as UI Automation tells it, for Tab and for Shift+Tab through the cost window;
#  - a result and a failure each raised as a notification in the window's words: delivered to the
#    client where Wine delivers notifications, and otherwise read from Wine's trace of the
#    program's call (Wine 10 takes UiaRaiseNotificationEvent and delivers nothing).
# A Wine without UI Automation's client side (Wine 8, Debian 12) skips it, saying so, before any
# element is asked for: there the program would hang (doc/windows.md says why).
#
# usage: ui_automation.sh PROGRAM WINE-PREFIX UIA-CLIENT.exe
#   PROGRAM  a build for Windows, whose install is the folder tested, or the installed folder
# Exits 77 where it is skipped.
set -euo pipefail
usage="usage: ui_automation.sh PROGRAM WINE-PREFIX UIA-CLIENT.exe"
program=${1:?$usage}
prefix=${2:?$usage}
client=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
tree=$here/../..
run=$tree/tools/windows/wine-run.sh
scratch=$(mktemp -d)
xvfb_pid=""
program_pid=""
listener_pid=""
cleanup() {
  [[ -n $listener_pid ]] && kill "$listener_pid" 2>/dev/null
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  # Waited for: an X server still on its way out can take the next one's socket with it.
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [[ -s $scratch/program.log ]] &&
    { echo "--- what the program said:" >&2; grep -av ':fixme:' "$scratch/program.log" |
        tail -20 >&2; }
  exit 1
}

# A build holds the program too, without its libraries beside it: it is installed first.
if [[ -f $program/cmake_install.cmake ]]; then
  cmake --install "$program" --prefix "$scratch/folder" --strip >/dev/null
  folder=$scratch/folder
else
  folder=$program
fi
[[ -f $folder/internet-cost.exe ]] || fail "no internet-cost.exe in $folder"
cp "$client" "$scratch/uia_client.exe"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done
[[ -s $scratch/display ]] || fail "Xvfb did not start"
DISPLAY=":$(head -n1 "$scratch/display")"
export DISPLAY
export WINEPREFIX=$prefix
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
[[ -d $prefix ]] || "$run" wineboot --init >/dev/null 2>&1

# Every call is bounded: a Wine whose UI Automation waits on the program for good fails the test
# rather than holding it.
uia() { timeout 60 "$run" "$scratch/uia_client.exe" "$@" 2>"$scratch/client.log"; }

status=0
uia probe >/dev/null || status=$?
if ((status == 77)); then
  echo "SKIP: $(wine --version 2>/dev/null) has no UI Automation client:" \
    "$(tail -n1 "$scratch/client.log")"
  exit 77
fi
((status == 0)) ||
  fail "the client did not start under Wine ($status): $(cat "$scratch/client.log")"

# Wine traces the program's calls to UI Automation that it takes without doing them.
WINEDEBUG=fixme+uiautomation "$run" "$folder/internet-cost.exe" >"$scratch/program.log" 2>&1 &
program_pid=$!

COST="Internet Cost          "
DOWNLOAD="How long is this going to take?!"
x_window() {
  local name id
  # shellcheck disable=SC2001 # the title is matched as a pattern, every special character escaped
  name=$(sed 's/[][\\^$.*?+(){}|]/\\&/g' <<<"$1")
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n1 || true)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
cost=$(x_window "$COST") || fail "the cost window did not open"

# Where a window's tree puts an element, by its automation id: the middle of it, in the window.
middle_of() {
  awk -F' [|] ' -v id="$2" \
    '$3 == id { split($5, r, ","); print int(r[1] + r[3] / 2), int(r[2] + r[4] / 2); exit }' \
    "$scratch/$1.txt"
}
click() {
  local place
  place=$(middle_of "$1" "$3")
  [[ -n $place ]] || fail "no element $3 in the $1 window's tree"
  # shellcheck disable=SC2086
  xdotool mousemove --sync --window "$2" $place click 1
}
# Automation ids as Qt 6.4 makes them, the object names from the window down. Qt 6.8 puts the
# application's class first ("QApplication.cost2.mins") and names an object that has no name by
# its class ("cost2.permin.QLineEdit"), where Qt 6.4 gives no id at all.
qt64_ids() {
  awk -F' [|] ' -v OFS=' | ' \
    '{ sub(/^QApplication\./, "", $3); if ($3 ~ /(^|\.)Q[A-Z][A-Za-z]*$/) $3 = ""; print }'
}
read_tree() {
  uia tree "$2" | qt64_ids >"$scratch/$1.txt" ||
    fail "the $1 window's tree could not be read: $(cat "$scratch/client.log")"
  if ! diff -u "$here/ui_automation_$1.txt" "$scratch/$1.txt" >"$scratch/$1.diff"; then
    cat "$scratch/$1.diff" >&2
    fail "the $1 window's elements differ from ui_automation_$1.txt (- expected, + read)"
  fi
  echo "ok: the $1 window's $(wc -l <"$scratch/$1.txt") elements"
}

read_tree cost "$COST"
# The download window is read open, and left hidden again, as its Exit leaves it.
click cost "$cost" cost2.Command2
download=$(x_window "$DOWNLOAD") || fail "How Long?! did not open the download window"
read_tree download "$DOWNLOAD"
click download "$download" Form1.Command2

stop="$scratch/stop"
"$run" "$scratch/uia_client.exe" listen "Z:${stop//\//\\}" >"$scratch/events.log" 2>&1 &
listener_pid=$!
for _ in $(seq 300); do grep -q '^listening' "$scratch/events.log" && break; sleep 0.1; done
grep -q '^listening' "$scratch/events.log" ||
  fail "the client did not listen: $(cat "$scratch/events.log")"

# The next focus told after the line count `seen`, waited for.
focus_after() {
  local seen=$1 line
  for _ in $(seq 200); do
    line=$(grep -a '^focus: ' "$scratch/events.log" | sed -n "$((seen + 1))p")
    [[ -n $line ]] && { qt64_ids <<<"${line#focus: }"; return 0; }
    sleep 0.05
  done
  return 1
}
focus_count() { grep -ac '^focus: ' "$scratch/events.log" || true; }
last_focus() { grep -a '^focus: ' "$scratch/events.log" | tail -n1 | sed 's/^focus: //' | qt64_ids; }

xdotool windowfocus --sync "$cost"
seen=$(focus_count)
click cost "$cost" cost2.mins
focus_after "$seen" >/dev/null || fail "a click into the minutes box told no focus"
# The window's own focus may be told before the box's.
for _ in $(seq 100); do
  [[ $(last_focus) == *"| cost2.mins" ]] && break
  sleep 0.1
done
[[ $(last_focus) == *"| cost2.mins" ]] ||
  fail "a click into the minutes box told the focus as $(last_focus)"

# The focus order from the minutes box, each step as UI Automation tells it, round to the box
# again. The band's option buttons are one stop, at the one checked; a rate box's stop is the text
# box inside it, named by the box.
FORWARD=(
  "Edit | Total cost (£) | cost2.tcost"
  "RadioButton | weekend | cost2.bandGroup.option1"
  "CheckBox | Family and  Friends | cost2.discountGroup.Check1"
  "CheckBox | Premier Savers | cost2.discountGroup.Check2"
  "Edit | cost per minute | "
  "Edit | connect | "
  "Button | How Long?! | cost2.Command2"
  "Button | EXIT | cost2.exit"
  "Edit | Minutes Connected | cost2.mins"
)
BACKWARD=()
for ((i = ${#FORWARD[@]} - 2; i >= 0; i--)); do BACKWARD+=("${FORWARD[i]}"); done
BACKWARD+=("Edit | Minutes Connected | cost2.mins")
walk() {
  local key=$1 seen line
  shift
  for wanted in "$@"; do
    seen=$(focus_count)
    xdotool key --clearmodifiers "$key"
    line=$(focus_after "$seen") || fail "$key told no focus; the last told: $(last_focus)"
    [[ $line == "$wanted" ]] || fail "$key: the focus is told as '$line', not '$wanted'"
  done
}
walk Tab "${FORWARD[@]}"
echo "ok: Tab through the cost window, ${#FORWARD[@]} stops"
walk shift+Tab "${BACKWARD[@]}"
echo "ok: Shift+Tab through the cost window, ${#BACKWARD[@]} stops"

# Each message raised as a notification, in order: those delivered to the client where Wine
# delivers them, otherwise the words of each call in Wine's trace (as Wine writes a wide string:
# L"...", a character past ASCII as \ and four hex digits).
raised() {
  if grep -aq '^notification: ' "$scratch/events.log"; then
    grep -a '^notification: ' "$scratch/events.log" | sed 's/^notification: //'
  else
    perl -ne 'print "$1\n" if /UiaRaiseNotificationEvent \([^,]*, \d+, \d+, L"((?:[^"\\]|\\.)*)"/' \
      "$scratch/program.log" |
      perl -CO -pe 's/\\([0-9a-fA-F]{4})/chr(hex($1))/ge; s/\\(.)/$1/g'
  fi
}
raised_count() { raised | wc -l; }
# Keys into the minutes box, then the next message raised, waited for.
message_after() {
  local seen
  seen=$(raised_count)
  xdotool key --clearmodifiers "$@"
  for _ in $(seq 200); do
    (($(raised_count) > seen)) && { raised | sed -n "$((seen + 1))p"; return 0; }
    sleep 0.05
  done
  return 1
}
expect_message() {
  local what=$1 wanted=$2 got
  shift 2
  if ! got=$(message_after "$@"); then
    if grep -aq 'no notifications delivered' "$scratch/events.log"; then
      fail "$what raised no notification, and Wine delivers none: none is in its trace either"
    fi
    fail "$what raised no notification"
  fi
  [[ $got == "$wanted" ]] || fail "$what was raised as '$got', not '$wanted'"
  echo "ok: $what raised as '$got'"
}
result="Total cost (£) 0.1125"
expect_message "a result" "$result" 1 0 Return
expect_message "the same result again" "$result" Return
click cost "$cost" cost2.bandGroup.custom
click cost "$cost" cost2.mins
expect_message "a failure" "cost per minute: not a number" Return

touch "$stop"
wait "$listener_pid" || true
listener_pid=""
if grep -aq '^notification: ' "$scratch/events.log"; then
  echo "ok: the notifications were delivered to the client"
else
  echo "ok: the notifications were read from Wine's trace of the program's calls," \
    "as $(wine --version) delivers none"
fi
