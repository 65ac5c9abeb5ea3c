#!/usr/bin/env bash
# The installer for Windows under Wine, in a prefix made afresh for a person whose name holds a
# space and umlauts: made from the build's folder as tools/windows.sh makes it (and the same again
# from a copy of the folder elsewhere, made at another time), installed silently over an older
# version with a file this one lacks, then started through its Start menu shortcut; while the
# program runs, the installer and the uninstaller must refuse and touch nothing; then removed
# silently, as Settings > Apps would, leaving nothing of the program. The shortcut and the
# uninstall entry are read through Windows' own interfaces (install_probe.exe).
#
# usage: installer.sh BUILD-DIR INSTALL-PROBE.exe VERSION
set -euo pipefail
usage="usage: installer.sh BUILD-DIR INSTALL-PROBE.exe VERSION"
build=${1:?$usage}
probe=${2:?$usage}
version=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
tree=$here/../..
scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  WINEPREFIX=$scratch/prefix wineserver -k 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

name="Internet Cost"
entry_key="Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$name"
old_version=0.9.0
[[ $old_version != "$version" ]] || fail "the older version must differ from $version"

step() { echo "-- $*"; }

step "the installer, from the folder"
cmake --install "$build" --prefix "$scratch/folder" --strip >/dev/null
bash "$tree/tools/windows/make-installer.sh" "$scratch/folder" "$version" "$scratch/setup.exe"

# The same folder copied elsewhere under another name, its files written in the reverse order
# and dated otherwise, must make the same installer.
(cd "$scratch/folder" && find . -type f | LC_ALL=C sort -r) | while read -r file; do
  mkdir -p "$scratch/elsewhere/copy/$(dirname "$file")"
  cp "$scratch/folder/$file" "$scratch/elsewhere/copy/$file"
done
find "$scratch/elsewhere/copy" -exec touch -d '2001-02-03 04:05:06' {} +
bash "$tree/tools/windows/make-installer.sh" "$scratch/elsewhere/copy" "$version" "$scratch/again.exe"
if ! cmp -s "$scratch/setup.exe" "$scratch/again.exe"; then
  fail "made from a copy of the folder elsewhere, the installer differs in" \
    "$(cmp -l "$scratch/setup.exe" "$scratch/again.exe" 2>/dev/null | wc -l) bytes"
fi
echo "ok: the same folder elsewhere makes the same installer, bit for bit"

# An older version that had a plugin this one dropped, and a folder of its own.
cp -r "$scratch/folder" "$scratch/older"
echo "an older version's plugin" >"$scratch/older/platforms/qdropped.dll"
mkdir "$scratch/older/dropped"
echo "an older version's notes" >"$scratch/older/dropped/notes.txt"
bash "$tree/tools/windows/make-installer.sh" "$scratch/older" "$old_version" "$scratch/older-setup.exe"

# A display of our own, for the program and for Wine's desktop.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.1; done
[[ -s $scratch/display ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$scratch/display")"

# Wine takes the person's name from USER, and its Unix side's character set from the locale.
export USER="Jürgen Müller" LC_ALL=C.UTF-8
export WINEPREFIX=$scratch/prefix
# winemenubuilder would copy the Start menu's shortcuts into the Linux desktop's menus, outside
# the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine() { "$tree/tools/windows/wine-run.sh" "$@"; }
probe() { wine "$probe" "$@"; }
# Every process of the prefix ended, Wine's own and those an uninstaller leaves to finish.
settle() { wineserver -w; }

step "a fresh prefix"
wine wineboot --init >/dev/null 2>&1
settle
(cd "$WINEPREFIX/drive_c" && find . | LC_ALL=C sort) >"$scratch/before"

folders=$(probe folders)
local_data=$(sed -n 's/^local-app-data=//p' <<<"$folders")
start_menu=$(sed -n 's/^start-menu=//p' <<<"$folders")
[[ -n $local_data && -n $start_menu ]] || fail "Wine named no user folders: $folders"
dir="$local_data\\Programs\\$name"
unix_dir=$(wine winepath -u "$dir" 2>/dev/null)
unix_dir=${unix_dir%/}
unix_shortcut=$(wine winepath -u "$start_menu\\$name.lnk" 2>/dev/null)
[[ $unix_dir == *"Jürgen Müller"* ]] || fail "the install folder, $unix_dir, is not the person's"

step "the older version, silently"
status=0
wine "$scratch/older-setup.exe" /S || status=$?
settle
((status == 0)) || fail "the older installer ended with status $status"
[[ -f $unix_dir/dropped/notes.txt ]] || fail "the older version did not install its own files"
probe entry "$entry_key" | grep -qx "DisplayVersion=$old_version" ||
  fail "the older version's entry does not say $old_version"

step "this version over it, silently"
status=0
wine "$scratch/setup.exe" /S || status=$?
settle
((status == 0)) || fail "the installer ended with status $status"
# The folder's files, the same, and the uninstaller: nothing the older version alone had.
differences=$(diff -r "$scratch/folder" "$unix_dir" || true)
[[ $differences == "Only in $unix_dir: uninstall.exe" ]] ||
  fail "the installed folder is not the folder and its uninstaller:"$'\n'"$differences"
echo "ok: installed are the folder's files and the uninstaller, and nothing of the older version"

expect_lines() {
  local what=$1 expected=$2 actual=$3
  [[ $actual == "$expected" ]] ||
    fail "$what:"$'\n'"$(diff <(echo "$expected") <(echo "$actual") | sed -n 's/^[<>]/&/p')"
  echo "ok: $what"
}

entry=$(probe entry "$entry_key") || fail "no uninstall entry: $entry"
# What Settings > Apps shows as the size: the files', in KiB, give or take the uninstaller.
size_kb=$(sed -n 's/^EstimatedSize=dword://p' <<<"$entry")
files_kb=$(($(find "$unix_dir" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }') / 1024))
((size_kb > files_kb - 1024 && size_kb <= files_kb + 1)) ||
  fail "the entry gives the size as $size_kb KiB, where the files take $files_kb KiB"
expect_lines "the uninstall entry" "DisplayIcon=$dir\\internet-cost.exe,0
DisplayName=$name
DisplayVersion=$version
EstimatedSize=dword:$size_kb
InstallLocation=$dir
NoModify=dword:1
NoRepair=dword:1
Publisher=Internet Cost developers
QuietUninstallString=\"$dir\\uninstall.exe\" /S
UninstallString=\"$dir\\uninstall.exe\"" "$entry"

expect_lines "the Start menu shortcut" "target=$dir\\internet-cost.exe
arguments=
folder=$dir
icon=$dir\\internet-cost.exe,0" "$(probe shortcut "$name")"

step "the program, through its shortcut"
wine start "$start_menu\\$name.lnk"
window=""
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --name "^Internet Cost {10}\$" 2>/dev/null | head -n1 || true)
  [[ -n $window ]] && break
  sleep 0.2
done
[[ -n $window ]] || fail "started through its shortcut, the program showed no window"
program_pid=$(xdotool getwindowpid "$window")
tr '\0' ' ' <"/proc/$program_pid/cmdline" | grep -qF "$dir\\internet-cost.exe" ||
  fail "the window is not the installed program's: $(tr '\0' ' ' <"/proc/$program_pid/cmdline")"
echo "ok: started through its shortcut, the installed program shows its window"

# Every file, its contents and time, the shortcut, and the entry.
snapshot() {
  (cd "$unix_dir" && find . -printf '%p %s %T@\n' | LC_ALL=C sort && find . -type f -print0 |
    LC_ALL=C sort -z | xargs -0 sha256sum)
  sha256sum "$unix_shortcut"
  probe entry "$entry_key"
}
snapshot >"$scratch/running"
status=0
wine "$scratch/setup.exe" /S || status=$?
((status == 3)) || fail "while the program ran, the installer ended with status $status, not 3"
[[ $(snapshot) == "$(cat "$scratch/running")" ]] ||
  fail "while the program ran, the installer changed what was installed"
echo "ok: while the program runs, the installer refuses with status 3 and touches nothing"
status=0
probe run "\"$dir\\uninstall.exe\" /S _?=$dir" || status=$?
((status == 3)) || fail "while the program ran, the uninstaller ended with status $status, not 3"
[[ $(snapshot) == "$(cat "$scratch/running")" ]] ||
  fail "while the program ran, the uninstaller changed what was installed"
echo "ok: while the program runs, the uninstaller refuses with status 3 and touches nothing"
wineserver -k
settle

step "removed, silently, as Settings > Apps does"
quiet=$(sed -n 's/^QuietUninstallString=//p' <<<"$entry")
status=0
probe run "$quiet" || status=$?
((status == 0)) || fail "the uninstaller ended with status $status"
# The uninstaller hands over to a copy of itself and returns at once.
settle
# The user's program folder, %LOCALAPPDATA%\Programs, is every per-user program's, not this one's;
# the copy the uninstaller ran from stays in the temporary folder, marked for removal at the next
# restart (the temporary folder is Temp in Wine 8's user folder, AppData\Local\Temp in Wine 10's).
left=$(cd "$WINEPREFIX/drive_c" && find . | LC_ALL=C sort | comm -13 "$scratch/before" - | {
  grep -Evx -e '\./users/[^/]*/AppData/Local/Programs' \
    -e '\./users/[^/]*/(AppData/Local/)?Temp/~nsu[0-9]*\.tmp(/Un\.exe)?' || true; })
[[ -z $left ]] || fail "after the uninstall, files are left:"$'\n'"$left"
[[ ! -e $unix_dir ]] || fail "after the uninstall, the install folder is left"
status=0
probe entry "$entry_key" >/dev/null || status=$?
((status == 3)) || fail "after the uninstall, the uninstall entry is left"
grep -i "internet.cost" "$WINEPREFIX/user.reg" "$WINEPREFIX/system.reg" &&
  fail "after the uninstall, the registry still names the program"
echo "ok: the uninstaller leaves no file, shortcut or key of the program"
