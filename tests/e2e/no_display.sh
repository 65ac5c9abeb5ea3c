#!/usr/bin/env bash
# Where no display can be reached, the program says so in one line on standard error and exits
# with status 1, instead of Qt's advice to reinstall and an abort; its arguments change nothing,
# not even one that would give Qt a platform. Where a display answers but Qt cannot open a window
# for another reason, such as a platform plugin it cannot find, the one line gives that reason
# instead, with what was said of a plugin Qt found but could not load. Where Qt reaches a display
# after failing to reach another, what it said of the failed one still goes out.
#
# usage: no_display.sh PATH-TO-internet-cost FOLDER-OF-THE-REFUSING-PLATFORM-PLUGIN
set -euo pipefail

program=${1:?usage: no_display.sh PATH-TO-internet-cost FOLDER-OF-THE-REFUSING-PLATFORM-PLUGIN}
refusing=${2:?usage: no_display.sh PATH-TO-internet-cost FOLDER-OF-THE-REFUSING-PLATFORM-PLUGIN}
scratch=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
  # Waited for: an X server still on its way out can take the next one's socket with it.
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expected="internet-cost: cannot open a window: no display (set DISPLAY or WAYLAND_DISPLAY)"
# A display that nothing answers on: Xvfb -displayfd, as the other tests start it, takes the
# lowest free numbers.
absent=4242
while [[ -e /tmp/.X11-unix/X$absent || -e /tmp/.X$absent-lock ]]; do absent=$((absent + 1)); done
mkdir -m 700 "$scratch/runtime"

# What each case sets; DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE and QT_QPA_PLATFORM are unset
# before it.
declare -A cases=(
  ["no display at all"]=""
  ["an X display that does not answer"]="DISPLAY=:$absent"
  ["a Wayland session whose display does not answer"]="WAYLAND_DISPLAY=absent-$absent XDG_SESSION_TYPE=wayland"
  ["both displays set, neither answering"]="DISPLAY=:$absent WAYLAND_DISPLAY=absent-$absent"
)
# Runs PROGRAM with SETTINGS and checks that it ends with status 1, having said LINE alone.
fails_with() {
  local name=$1 line=$2 program=$3 status=0
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM \
    XDG_RUNTIME_DIR="$scratch/runtime" "$@" \
    timeout 30 "$program" -platform offscreen --help >"$scratch/out" 2>"$scratch/err" || status=$?
  ((status == 1)) || fail "$name: exit status $status, not 1; it said: $(cat "$scratch/err")"
  [[ "$(cat "$scratch/err")" == "$line" ]] ||
    fail "$name: standard error holds, instead of \"$line\":"$'\n'"$(cat "$scratch/err")"
  [[ ! -s "$scratch/out" ]] || fail "$name: standard output holds: $(cat "$scratch/out")"
  echo "ok: $name: status 1, \"$(cat "$scratch/err")\""
}

for name in "${!cases[@]}"; do
  read -r -a settings <<<"${cases[$name]}"
  fails_with "$name" "$expected" "$program" "${settings[@]}"
done

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
[[ -s "$scratch/display" ]] || fail "Xvfb did not start"
display=":$(head -n1 "$scratch/display")"

# With an X display that answers, a fault that is not the display's is named as Qt names it.
fails_with "an X display that answers, and a platform that does not exist" \
  'internet-cost: cannot open a window: could not find the Qt platform plugin "nosuch"' \
  "$program" DISPLAY="$display" QT_QPA_PLATFORM=nosuch
# A platform plugin Qt finds but cannot load, here one that refuses to start, is named with what
# it said, alone or after a Wayland display that did not answer. Under a locale that is not UTF-8,
# of which Qt 6.8 warns first, that warning is not the plugin's.
refused='could not load the Qt platform plugin "refusing" (the refusing platform will not start)'
fails_with "an X display that answers, and a platform that refuses to start" \
  "internet-cost: cannot open a window: $refused" \
  "$program" DISPLAY="$display" QT_QPA_PLATFORM_PLUGIN_PATH="$refusing" QT_QPA_PLATFORM=refusing \
  LC_ALL=C
fails_with "a Wayland display that does not answer, then a platform that refuses to start" \
  "internet-cost: cannot open a window: the Qt platform plugin \"wayland\" reached no display; $refused" \
  "$program" DISPLAY="$display" WAYLAND_DISPLAY="absent-$absent" \
  QT_QPA_PLATFORM_PLUGIN_PATH="$refusing" "QT_QPA_PLATFORM=wayland;refusing"
# Two that refuse, one after the other: each is named with its own words, not the other's.
fails_with "two platforms that refuse to start, one after the other" \
  "internet-cost: cannot open a window: $refused; could not load the Qt platform plugin \"unwilling\" (the unwilling platform will not start)" \
  "$program" DISPLAY="$display" QT_QPA_PLATFORM_PLUGIN_PATH="$refusing" \
  "QT_QPA_PLATFORM=refusing;unwilling"
# The Debian package only recommends Qt's Wayland plugin. Qt reads where its plugins are from a
# qt.conf beside the program: a copy of the program finds all of Qt's platform plugins but those.
mkdir -p "$scratch/no-wayland/plugins/platforms"
for plugin in "$(qtpaths6 --query QT_INSTALL_PLUGINS)"/platforms/*.so; do
  [[ "$(basename "$plugin")" == libqwayland* ]] || ln -s "$plugin" "$scratch/no-wayland/plugins/platforms/"
done
printf '[Paths]\nPlugins=%s\n' "$scratch/no-wayland/plugins" >"$scratch/no-wayland/qt.conf"
cp "$program" "$scratch/no-wayland/internet-cost"
fails_with "a Wayland session asking for Wayland without Qt's Wayland plugin, X answering" \
  'internet-cost: cannot open a window: could not find the Qt platform plugin "wayland"' \
  "$scratch/no-wayland/internet-cost" DISPLAY="$display" WAYLAND_DISPLAY="absent-$absent" \
  XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland

# A Wayland session whose compositor is gone, with Xwayland still there: Qt tries Wayland first,
# then opens the window on X.
env -u QT_QPA_PLATFORM DISPLAY="$display" WAYLAND_DISPLAY="absent-$absent" \
  XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$scratch/runtime" "$program" 2>"$scratch/err" &
program_pid=$!
for _ in $(seq 100); do
  DISPLAY="$display" xdotool search --onlyvisible --name "^Internet Cost          \$" \
    >/dev/null 2>&1 && break
  kill -0 "$program_pid" 2>/dev/null || fail "the program stopped: $(cat "$scratch/err")"
  sleep 0.1
done
DISPLAY="$display" xdotool search --onlyvisible --name "^Internet Cost          \$" >/dev/null ||
  fail "the cost window did not show on X after Wayland failed"
grep -q '^qt\.qpa\.plugin: .*"wayland"' "$scratch/err" ||
  fail "what Qt said of the failed Wayland display did not go out: $(cat "$scratch/err")"
! grep -q 'cannot open a window' "$scratch/err" || fail "the no-display line came with a window"
echo "ok: with a window on X after Wayland failed, Qt's words about Wayland went out:"
sed 's/^/  /' "$scratch/err"
