#!/usr/bin/env bash
# Start-up benchmark: how long the program takes from exec to the first paint of its cost
# window, and its peak memory, against the floor (the least Qt Widgets window of the same size)
# and against other desktop calculators, all measured in the same run on one Xvfb.
#
# usage: bash bench/startup/run.sh [--rounds N] [--warmup N] [--no-peers] [--stand-in]
#                                   [--instructions] [--windows]
#   --rounds N       rounds of runs, every command once a round, in turn (default 17)
#   --warmup N       first rounds left out of the figures (default 2)
#   --no-peers       only the program and the floor
#   --stand-in       measure the floor in the program's place (an A/A check of the harness)
#   --instructions   instead of timing, count the instructions of the program and the floor from
#                    exec to their first paint under callgrind, twice each, and take their peak
#                    memory at that moment; the figures hardly move with the machine's load
#   --windows        also the program for Windows, as its folder, and the floor built for Windows,
#                    both under Wine (bash tools/windows.sh makes them first)
set -euo pipefail
cd "$(dirname "$0")/../.."

rounds=17
warmup=2
peers=1
stand_in=0
instructions=0
windows=0
while (($#)); do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --warmup) warmup="$2"; shift 2 ;;
    --no-peers) peers=0; shift ;;
    --stand-in) stand_in=1; shift ;;
    --instructions) instructions=1; peers=0; shift ;;
    --windows) windows=1; shift ;;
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
((instructions)) && install_missing valgrind
# The peers: other calculators a user might open instead, Qt, GTK 3, GTK 4 and Xaw ones.
if ((peers)); then
  install_missing galculator gnome-calculator mate-calc qalculate-gtk speedcrunch kcalc x11-apps
fi

build=build/bench
cmake --preset release -B "$build" >/dev/null
targets=(startup_probe startup_floor)
((instructions)) && targets+=(startup_first_paint_stop)
((stand_in)) || targets+=(internet-cost)
cmake --build "$build" --target "${targets[@]}"

scratch=$(mktemp -d /tmp/startup-bench.XXXXXX)
xvfb_pid=""
bus_pid=""
cleanup() {
  set +e  # every step, whatever the one before did
  [[ -n ${wine_keeper:-} ]] && kill -- -"$wine_keeper" 2>/dev/null
  ((windows)) && { WINEPREFIX="$scratch/wine" wineserver -k 2>/dev/null || true; }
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

if ((windows)); then
  # The folder people get, and the floor built for Windows with that folder's libraries, in a
  # Wine prefix of the run's own. Its server is started before the rounds and kept, as a Windows
  # is running before a program starts: no command is charged for it.
  folder=$(ls -d build/windows-folder/internet-cost-*-windows-x86_64 2>/dev/null | head -n1)
  windows_floor=build/windows/startup_floor.exe
  if [[ -z $folder || ! -f $windows_floor ]]; then
    echo "--windows needs the Windows build: bash tools/windows.sh" >&2
    exit 1
  fi
  export WINEPREFIX="$scratch/wine"
  wine_run=$PWD/tools/windows/wine-run.sh
  # Persistent from the first: started while another runs, it would refuse.
  mkdir -p "$WINEPREFIX"
  wineserver -p
  "$wine_run" wineboot --init >/dev/null 2>&1
  # Wine's own processes (its desktop, its service manager, RPC) end with the last program, and a
  # program started after that starts them again in its own process group, which the probe ends
  # with it; one started while they were still ending waited 3 or 10 s for RPC ("Failed to start
  # RpcSs service"). A console left waiting for input keeps them running, as Windows' are.
  setsid sh -c 'sleep infinity | exec "$0" cmd.exe' "$wine_run" >/dev/null 2>&1 &
  wine_keeper=$!
  # Ends the keeper with everything it started, the console's sleep among them, and checks that
  # none of its process group is left: a keeper that outlived its run would keep Wine's processes
  # and a sleep running for good, one more after every run.
  end_wine_keeper() {
    local left=""
    kill -- -"$wine_keeper" 2>/dev/null || true
    for _ in $(seq 50); do
      left=$(pgrep -a -g "$wine_keeper" || true)
      [[ -z $left ]] && break
      sleep 0.1
    done
    if [[ -n $left ]]; then
      echo "the Wine keeper's process group $wine_keeper is still running:" >&2
      echo "$left" >&2
      exit 1
    fi
    wine_keeper=""
  }
  # The floor runs from a copy of the folder, beside the same libraries and platform plugin.
  cp -r "$folder" "$scratch/floor-folder"
  cp "$windows_floor" "$scratch/floor-folder/"
  printf '#!/bin/sh\nexec "%s" "%s"\n' "$wine_run" "$PWD/$folder/internet-cost.exe" \
    >"$scratch/wine-internet-cost"
  printf '#!/bin/sh\nexec "%s" "%s"\n' "$wine_run" "$scratch/floor-folder/startup_floor.exe" \
    >"$scratch/wine-floor"
  chmod +x "$scratch/wine-internet-cost" "$scratch/wine-floor"
  # Timed in a run of their own, the program against its floor: a program under Wine is no peer
  # of the Linux one.
  wine_commands=(
    --command wine-internet-cost "$program_window" "$scratch/wine-internet-cost"
    --command wine-floor "$floor_window" "$scratch/wine-floor"
  )
  echo "Under Wine $(wine --version): $folder ($(du -sh "$folder" | cut -f1); the program $(du -h "$folder/internet-cost.exe" | cut -f1))"
fi

# One session bus for the whole run, as a desktop has: GTK and KDE programs expect one, and
# starting a bus per run would be charged to the command. Its chatter goes to the log.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$scratch/bus-address" \
  4>"$scratch/bus-pid" 2>>"$scratch/commands.log"
bus_pid=$(head -n1 "$scratch/bus-pid")
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$scratch/bus-address")
export DBUS_SESSION_BUS_ADDRESS

revision=$(git rev-parse --short HEAD 2>/dev/null || echo "unknown revision")
git diff --quiet HEAD -- shell cost download numeric toolkit assets 2>/dev/null ||
  revision+=" with local changes"
echo "Program built from $revision; display $DISPLAY; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
mkdir -p "$build/startup-results"

if ((instructions)); then
  # Each command runs with a library preloaded that ends it at the first image it sends to the X
  # server, its first paint: under callgrind for the count of instructions up to there (two runs,
  # to show how far the count repeats), then alone for its peak resident memory at that moment.
  stop_library="$PWD/$build/bench/startup/libstartup_first_paint_stop.so"
  memory_runs=5
  runs_to_first_paint() {  # NAME PROGRAM: prints the two counts, then the median peak in KiB
    local name="$1" program="$2" run report="$scratch/first-paint" peaks=()
    for run in $(seq $((2 + memory_runs))); do
      rm -f "$report"
      if ((run <= 2)); then
        STARTUP_FIRST_PAINT_REPORT="$report" LD_PRELOAD="$stop_library" timeout 600 \
          valgrind --tool=callgrind --callgrind-out-file="$build/startup-results/callgrind.$name.$run" \
          "$program" >>"$scratch/commands.log" 2>&1 || true
      else
        STARTUP_FIRST_PAINT_REPORT="$report" LD_PRELOAD="$stop_library" timeout 60 \
          "$program" >>"$scratch/commands.log" 2>&1 || true
      fi
      if [[ ! -s "$report" ]]; then
        echo "$name ended before its first paint; see $build/startup-results/commands.log" >&2
        cp "$scratch/commands.log" "$build/startup-results/"
        exit 1
      fi
      if ((run <= 2)); then
        sed -n 's/^summary: //p' "$build/startup-results/callgrind.$name.$run"
      else
        peaks+=("$(cut -d' ' -f2 "$report")")
      fi
    done
    printf '%s\n' "${peaks[@]}" | sort -n | sed -n "$(((memory_runs + 1) / 2))p"
  }
  mapfile -t program_figures < <(runs_to_first_paint internet-cost "$PWD/$program")
  ((${#program_figures[@]} == 3)) || exit 1
  mapfile -t floor_figures < <(runs_to_first_paint floor "$PWD/$floor")
  ((${#floor_figures[@]} == 3)) || exit 1
  cp "$scratch/commands.log" "$build/startup-results/"
  echo
  echo "Instructions from exec to the first paint of the window (callgrind, every thread, two runs"
  echo "each), and peak RSS at that moment (median of $memory_runs runs without callgrind):"
  echo
  awk -v p1="${program_figures[0]}" -v p2="${program_figures[1]}" -v pm="${program_figures[2]}" \
    -v f1="${floor_figures[0]}" -v f2="${floor_figures[1]}" -v fm="${floor_figures[2]}" '
    function grouped(n,   s) {
      s = sprintf("%d", n)
      while (s ~ /[0-9][0-9][0-9][0-9]/) sub(/[0-9][0-9][0-9]($|,)/, ",&", s)
      return s
    }
    BEGIN {
      printf "%-16s %16s %16s %14s\n", "command", "instructions 1", "instructions 2", "peak RSS KiB"
      printf "%-16s %16s %16s %14s\n", "internet-cost", grouped(p1), grouped(p2), grouped(pm)
      printf "%-16s %16s %16s %14s\n", "floor", grouped(f1), grouped(f2), grouped(fm)
      printf "%-16s %16.3f %16.3f %14.3f\n", "program/floor", p1 / f1, p2 / f2, pm / fm
      printf "\nTargets (shown, not enforced): instructions at most 1.05 x floor: %s; peak memory at most 1.05 x floor: %s\n", \
        (p1 / f1 <= 1.05 && p2 / f2 <= 1.05) ? "met" : "NOT met", (pm / fm <= 1.05) ? "met" : "NOT met"
    }'
  echo "Where they go: callgrind_annotate --inclusive=yes $build/startup-results/callgrind.NAME.1"
  exit 0
fi

"$build/bench/startup/startup_probe" \
  --rounds "$rounds" --warmup "$warmup" --program internet-cost --floor floor \
  --raw "$scratch/raw.tsv" --log "$scratch/commands.log" "${commands[@]}"
mkdir -p "$build/startup-results"
cp "$scratch/raw.tsv" "$scratch/commands.log" "$build/startup-results/"
if ((windows)); then
  echo
  echo "Under Wine, on the same Xvfb:"
  "$build/bench/startup/startup_probe" \
    --rounds "$rounds" --warmup "$warmup" --program wine-internet-cost --floor wine-floor \
    --raw "$scratch/raw-wine.tsv" --log "$scratch/commands-wine.log" "${wine_commands[@]}"
  cp "$scratch/raw-wine.tsv" "$scratch/commands-wine.log" "$build/startup-results/"
  end_wine_keeper
fi
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Every run: $build/startup-results/raw.tsv; what the commands printed: commands.log there."
