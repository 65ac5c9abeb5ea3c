#!/usr/bin/env bash
# Start-up benchmark: how long the program takes from exec to the first paint of its cost
# window, and its peak memory, against the floor (the least Qt Widgets window of the same size)
# and against other desktop calculators, all measured in the same run on one Xvfb.
#
# usage: bash bench/startup/run.sh [--rounds N] [--warmup N] [--no-peers] [--stand-in]
#   --rounds N   rounds of runs, every command once a round, in turn (default 17)
#   --warmup N   first rounds left out of the figures (default 2)
#   --no-peers   only the program and the floor
#   --stand-in   measure the floor in the program's place (an A/A check of the harness)
set -euo pipefail
cd "$(dirname "$0")/../.."

rounds=17
warmup=2
peers=1
stand_in=0
while (($#)); do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --warmup) warmup="$2"; shift 2 ;;
    --no-peers) peers=0; shift ;;
    --stand-in) stand_in=1; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=() package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "${missing[@]}" >/dev/null
  fi
}

bash tools/install-deps.sh
install_missing libx11-dev libxdamage-dev xvfb dbus-daemon
# The peers: other calculators a user might open instead, Qt, GTK 3, GTK 4 and Xaw ones.
if ((peers)); then
  install_missing galculator gnome-calculator mate-calc qalculate-gtk speedcrunch kcalc x11-apps
fi

build=build/bench
cmake --preset release -B "$build" >/dev/null
targets=(startup_probe startup_floor)
((stand_in)) || targets+=(internet-cost)
cmake --build "$build" --target "${targets[@]}"

scratch=$(mktemp -d /tmp/startup-bench.XXXXXX)
xvfb_pid=""
bus_pid=""
cleanup() {
  [[ -n "$bus_pid" ]] && kill "$bus_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# No window manager: every command maps its window straight onto the root, which is what the
# probe watches. -displayfd picks a free display number and writes it out once ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" \
  >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$scratch/display" ]] && break
  sleep 0.05
done
[[ -s "$scratch/display" ]] || { echo "Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2; exit 1; }

# A home of their own, so that no command reads or writes the user's settings, and one
# environment for all of them.
mkdir -p "$scratch/home/.config" "$scratch/home/.cache" "$scratch/home/.local/share" \
  "$scratch/runtime"
chmod 700 "$scratch/runtime"
unset QT_QPA_PLATFORM QT_STYLE_OVERRIDE QT_SCALE_FACTOR WAYLAND_DISPLAY GDK_BACKEND \
  SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
export DISPLAY=":$(head -n1 "$scratch/display")" HOME="$scratch/home" \
  XDG_RUNTIME_DIR="$scratch/runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8

program="$build/shell/internet-cost"
program_window="title:Internet Cost          "
floor="$build/bench/startup/startup_floor"
floor_window="title:Start-up floor"
if ((stand_in)); then
  echo "Stand-in: the floor is measured in the program's place."
  program="$floor"
  program_window="$floor_window"
fi
commands=(
  --command internet-cost "$program_window" "$PWD/$program"
  --command floor "$floor_window" "$PWD/$floor"
)
if ((peers)); then
  # xcalc's widgets have a background colour, which the X server paints as they are mapped: its
  # first paint comes before it has drawn anything itself. Qt and GTK leave that to the client.
  commands+=(
    --command xcalc "title:Calculator" xcalc
    --command galculator "title:galculator" galculator
    --command mate-calc "title:Calculator" mate-calc
    --command kcalc "title:KCalc" kcalc
    --command speedcrunch "title:SpeedCrunch" speedcrunch
    --command qalculate-gtk "title:Qalculate!" qalculate-gtk
    --command gnome-calculator "title:Calculator" gnome-calculator
  )
fi

# One session bus for the whole run, as a desktop has: GTK and KDE programs expect one, and
# starting a bus per run would be charged to the command. Its chatter goes to the log.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$scratch/bus-address" \
  4>"$scratch/bus-pid" 2>>"$scratch/commands.log"
bus_pid=$(head -n1 "$scratch/bus-pid")
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$scratch/bus-address")
export DBUS_SESSION_BUS_ADDRESS

revision=$(git rev-parse --short HEAD 2>/dev/null || echo "unknown revision")
git diff --quiet HEAD -- shell cost download numeric assets 2>/dev/null || revision+=" with local changes"
echo "Program built from $revision; display $DISPLAY; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/startup/startup_probe" \
  --rounds "$rounds" --warmup "$warmup" --program internet-cost --floor floor \
  --raw "$scratch/raw.tsv" --log "$scratch/commands.log" "${commands[@]}"
mkdir -p "$build/startup-results"
cp "$scratch/raw.tsv" "$scratch/commands.log" "$build/startup-results/"
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Every run: $build/startup-results/raw.tsv; what the commands printed: commands.log there."
