#!/usr/bin/env bash
# The Windows folder under Wine: installed from the build into a folder of its own and started
# from there with nothing else on Wine's search path, so that a library or plugin missing from the
# folder fails here as it would on a Windows with nothing installed. The same drive as on Linux
# (tests/e2e/drive_program.sh), then the README's picture drawn again under Wine and held to the
# one the program draws on Linux (tests/e2e/readme_picture.sh).
#
# usage: program_folder.sh BUILD-DIR WINE-PREFIX LINUX-PICTURE.png
set -euo pipefail
build=${1:?usage: program_folder.sh BUILD-DIR WINE-PREFIX LINUX-PICTURE.png}
prefix=${2:?usage: program_folder.sh BUILD-DIR WINE-PREFIX LINUX-PICTURE.png}
linux_picture=${3:?usage: program_folder.sh BUILD-DIR WINE-PREFIX LINUX-PICTURE.png}
here=$(cd "$(dirname "$0")" && pwd)
tree=$here/../..
scratch=$(mktemp -d)
cleanup() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/folder" --strip >/dev/null
[[ -f $scratch/folder/internet-cost.exe ]] || fail "the folder has no internet-cost.exe"
cat >"$scratch/internet-cost" <<LAUNCHER
#!/bin/sh
# No INTERNET_COST_WINE_DLLS: the folder alone.
WINEPREFIX='$prefix' exec '$tree/tools/windows/wine-run.sh' '$scratch/folder/internet-cost.exe'
LAUNCHER
chmod +x "$scratch/internet-cost"

# A Wine process left from an earlier test would hold the prefix's desktop on a dead X server.
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
bash "$tree/tests/e2e/drive_program.sh" "$scratch/internet-cost"
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true

# Drawn under Wine, the windows must be the README's picture, which the program draws on Linux,
# pixel for pixel: the same places, colours and captions, the font drawn by the same FreeType.
if ! bash "$tree/tests/e2e/readme_picture.sh" "$scratch/internet-cost" "$linux_picture"; then
  fail "under Wine the windows differ from what the program draws on Linux"
fi
echo "ok: under Wine the windows are what the program draws on Linux"
