#!/usr/bin/env bash
# The Windows folder under Wine: installed from the build into a folder of its own and started
# from there with nothing else on Wine's search path, so that a library or plugin missing from the
# folder fails here as it would on a Windows with nothing installed. The folder must carry the
# licences of all it holds, and the program its name and version in its properties, read as
# Windows reads them. A copy of the folder without its platform plugin, as a double click inside a
# zip half unpacked finds it, must say why no window opened in a message box. Then the same drive
# as on Linux (tests/e2e/drive_program.sh), and the README's picture drawn again under Wine and
# held to the one the program draws on Linux (tests/e2e/readme_picture.sh).
#
# usage: program_folder.sh BUILD-DIR WINE-PREFIX LINUX-PICTURE.png VERSION-READER.exe VERSION
set -euo pipefail
usage="usage: program_folder.sh BUILD-DIR WINE-PREFIX LINUX-PICTURE.png VERSION-READER.exe VERSION"
build=${1:?$usage}
prefix=${2:?$usage}
linux_picture=${3:?$usage}
version_reader=${4:?$usage}
version=${5:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
tree=$here/../..
scratch=$(mktemp -d)
xvfb_pid=""
box_pid=""
cleanup() {
  [[ -n $box_pid ]] && kill "$box_pid" 2>/dev/null
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  # Waited for: an X server still on its way out can take the next one's socket with it.
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/folder" --strip >/dev/null
[[ -f $scratch/folder/internet-cost.exe ]] || fail "the folder has no internet-cost.exe"

# What the folder carries comes under the licences it carries: Qt's, with Debian's copyright of
# Qt's source, which gives the notices of the libraries Qt bundles; the font's; the compiler
# runtime's; the program's own.
notices=(
  "licences/Qt/LGPL-3.0-only.txt|GNU LESSER GENERAL PUBLIC LICENSE"
  "licences/Qt/copyright|Upstream-Name: qtbase"
  "licences/Qt/copyright|src/3rdparty/freetype/"
  "licences/Qt/copyright|src/3rdparty/harfbuzz-ng/"
  "licences/Qt/copyright|src/3rdparty/libpng/"
  "licences/Qt/copyright|src/3rdparty/zlib/"
  "licences/Qt/copyright|src/3rdparty/pcre2/"
  "licences/Liberation-Sans/copyright|SIL Open Font License"
  "licences/GCC-runtime/copyright|GCC RUNTIME LIBRARY EXCEPTION"
  "licences/MinGW-w64-runtime/copyright|mingw-w64-libraries/winpthreads/"
  "COPYRIGHT.txt|Upstream-Name: Internet Cost"
)
for notice in "${notices[@]}"; do
  file=${notice%%|*} text=${notice#*|}
  [[ -f $scratch/folder/$file ]] || fail "the folder has no $file"
  grep -qF -- "$text" "$scratch/folder/$file" || fail "the folder's $file does not hold \"$text\""
done
echo "ok: the folder carries the licences and notices of all it holds"

windows_path() { local path; path=$(realpath "$1"); echo "Z:${path//\//\\}"; }

# Windows shows the strings of the first translation the version resource names: a translation
# that names no block of strings leaves the properties without name or version.
cp "$version_reader" "$scratch/version_resource.exe"
properties=$(WINEPREFIX=$prefix INTERNET_COST_WINE_DLLS="$scratch/folder" \
  "$tree/tools/windows/wine-run.sh" "$scratch/version_resource.exe" \
  "$(windows_path "$scratch/folder/internet-cost.exe")" | tr -d '\r') ||
  fail "the program's properties cannot be read:"$'\n'"$properties"
expected="ProductName Internet Cost
FileDescription Internet Cost
ProductVersion $version
FileVersion $version
fixed FileVersion $version.0"
[[ $(sed 1d <<<"$properties") == "$expected" ]] ||
  fail "the program's properties are not Internet Cost $version:"$'\n'"$properties"
echo "ok: the program's properties ($(head -n1 <<<"$properties")) give Internet Cost $version"

# Every start goes through tools/windows/wine-run.sh, which keeps the Linux side's fonts from
# Wine: a plain wine would hand the program Debian's Liberation Sans, and a folder that had lost
# the font it carries would draw right all the same.
write_launcher() {
  local launcher=$1 folder=$2
  cat >"$launcher" <<LAUNCHER
#!/bin/sh
# No INTERNET_COST_WINE_DLLS: the folder alone.
WINEPREFIX='$prefix' exec '$tree/tools/windows/wine-run.sh' '$folder/internet-cost.exe'
LAUNCHER
  chmod +x "$launcher"
}
write_launcher "$scratch/internet-cost" "$scratch/folder"

# Wine 10 (seen with 10.0; Wine 8 unmaps at once) waits, after mapping a window, for the window
# manager to answer with the window's WM_STATE before it will unmap it, and on an X server with
# none the answer never comes: the download window's Exit would leave it on the screen. The drive
# there starts openbox on its X server first; the picture below, which hides nothing, is drawn
# without one, as on Linux.
driven=$scratch/internet-cost
wine_major=$(wine --version | sed -n 's/^wine-\([0-9]*\).*/\1/p')
if ((${wine_major:-0} >= 10)); then
  driven=$scratch/internet-cost-managed
  cat >"$driven" <<LAUNCHER
#!/bin/sh
# openbox ends with the X server it runs on.
openbox --sm-disable >/dev/null 2>&1 &
for _ in \$(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
exec '$scratch/internet-cost'
LAUNCHER
  chmod +x "$driven"
fi

# A Wine process left from an earlier test would hold the prefix's desktop on a dead X server.
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true

# The folder half unpacked: the program is there, its platform plugin not yet. No window can
# open, and a windowed program's standard error goes nowhere on Windows: the reason must come up
# in a message box, which holds the program until it is closed. Its text is read from Wine's
# trace of the box being filled in.
cp -r "$scratch/folder" "$scratch/half-unpacked"
rm -r "$scratch/half-unpacked/platforms"
write_launcher "$scratch/half-unpacked-internet-cost" "$scratch/half-unpacked"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done
[[ -s $scratch/display ]] || fail "Xvfb did not start"
display=":$(head -n1 "$scratch/display")"
DISPLAY=$display WINEDEBUG=-all,+msgbox "$scratch/half-unpacked-internet-cost" \
  >"$scratch/box.out" 2>"$scratch/box.err" &
box_pid=$!
box=""
for _ in $(seq 300); do
  box=$(DISPLAY=$display xdotool search --onlyvisible --name '^Internet Cost$' 2>/dev/null |
    head -n1 || true)
  [[ -n $box ]] && break
  if ! kill -0 "$box_pid" 2>/dev/null; then
    status=0
    wait "$box_pid" || status=$?
    box_pid=""
    fail "no message box came up; the program ended with status $status, having said:" \
      $'\n'"$(cat "$scratch/box.err")"
  fi
  sleep 0.1
done
if [[ -z $box ]]; then
  showing=$(DISPLAY=$display xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null ||
    true)
  fail "no message box named Internet Cost came up in 30 s; the windows showing:"$'\n'"$showing" \
    $'\n'"the program said:"$'\n'"$(cat "$scratch/box.err")"
fi
said=$(sed -n 's/^[0-9a-f]*:trace:msgbox:MSGBOX_OnInit //p' "$scratch/box.err")
reason='L"cannot open a window: could not find the Qt platform plugin \"windows\""'
[[ $said == "$reason" ]] || fail "the message box says $said, not $reason"
echo "ok: without its platform plugin the program says in a message box: $said"

# The program's own Wine process, still in the box, runs as tools/windows/wine-run.sh starts it:
# with the fontconfig of no folders.
program_process=""
for process in /proc/[0-9]*; do
  # Of this test's prefix: another build's test may be running the same folder's copy.
  grep -q 'half-unpacked.internet-cost\.exe$' < <(tr '\0' '\n' 2>/dev/null <"$process/cmdline") &&
    grep -qxF "WINEPREFIX=$prefix" < <(tr '\0' '\n' 2>/dev/null <"$process/environ") &&
    program_process=$process && break
done
[[ -n $program_process ]] || fail "no process of half-unpacked\\internet-cost.exe is running"
fonts_config=$(tr '\0' '\n' <"$program_process/environ" | sed -n 's/^FONTCONFIG_FILE=//p')
no_fonts=$(realpath "$tree/tools/windows/no-host-fonts.conf")
[[ -n $fonts_config && $(realpath "$fonts_config") == "$no_fonts" ]] ||
  fail "the program runs with FONTCONFIG_FILE=\"$fonts_config\", not $no_fonts:" \
    "the Linux side's fonts reach it"
echo "ok: the program runs with the fontconfig of no folders"
# And without address randomisation, with which one start in some thousands ends at once
# (tools/windows/wine-run.sh says why): ADDR_NO_RANDOMIZE in its personality.
personality=$(cat "$program_process/personality")
((0x$personality & 0x0040000)) ||
  fail "the program runs with address randomisation (personality $personality)"
echo "ok: the program runs without address randomisation"

# Closed, the box lets the program end, with the status of a start that failed.
DISPLAY=$display xdotool windowfocus --sync "$box" key Return
status=0
timeout 30 tail --pid="$box_pid" -f /dev/null ||
  fail "the program did not end when its message box was closed"
wait "$box_pid" || status=$?
box_pid=""
((status == 1)) ||
  fail "the program ended with status $status, not 1, when its message box was closed"
echo "ok: closed, the message box ends the program with status 1"
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
kill "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

bash "$tree/tests/e2e/drive_program.sh" "$driven"
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true

# Drawn under Wine, the windows must be the README's picture, which the program draws on Linux,
# pixel for pixel: the same places, colours and captions, the font drawn by the same FreeType.
if ! bash "$tree/tests/e2e/readme_picture.sh" "$scratch/internet-cost" "$linux_picture"; then
  fail "under Wine the windows differ from what the program draws on Linux"
fi
echo "ok: under Wine the windows are what the program draws on Linux"
