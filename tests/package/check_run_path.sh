#!/usr/bin/env bash
# The program must never load a library from the folder it is started in: its run path holds no
# empty or relative entry, and started from a folder that holds a broken libQt6Core.so.6 it
# still shows its cost window.
set -euo pipefail

program=$(realpath "${1:?usage: check_run_path.sh PATH-TO-internet-cost}")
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

dynamic=$(readelf -d "$program")
echo "$dynamic" | grep -E 'RPATH|RUNPATH' || echo "no RPATH or RUNPATH entry"
while read -r path; do
  # Split on ':' keeping empty fields; an empty field or one not starting with '/' is relative.
  IFS=: read -r -a entries <<<"$path:"
  for entry in "${entries[@]}"; do
    [[ "$entry" == /* ]] || fail "run path entry '$entry' in [$path] is relative or empty"
  done
done < <(echo "$dynamic" | sed -n 's/.*(R\(UN\)\?PATH).*\[\(.*\)\]/\2/p')
echo "ok: no run path entry can reach the current folder"

trap_folder="$scratch/started-here"
mkdir "$trap_folder"
for library in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6 libstdc++.so.6; do
  : >"$trap_folder/$library"
done

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
[[ -s "$scratch/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$scratch/display")"

(cd "$trap_folder" && exec "$program") >"$scratch/program.log" 2>&1 &
program_pid=$!
for _ in $(seq 100); do
  if xdotool search --onlyvisible --name "^Internet Cost          \$" >/dev/null 2>&1; then
    echo "ok: started among empty Qt libraries, the program shows its cost window"
    exit 0
  fi
  kill -0 "$program_pid" 2>/dev/null || fail "the program stopped: $(cat "$scratch/program.log")"
  sleep 0.1
done
fail "the cost window did not show"
