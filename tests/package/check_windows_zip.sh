#!/usr/bin/env bash
# The zip of the folder for Windows (tools/windows/zip.sh): the same files give the same zip byte
# for byte however and whenever their folder was made (in another order, at other times, under
# another umask and time zone, somewhere else), so that two builds can be compared by their zips;
# unpacked, it makes one folder named as the zip; and the shape check turns down every zip that
# would not.
set -euo pipefail

zip_sh=${1:?usage: check_windows_zip.sh PATH-TO-tools/windows/zip.sh}
# shellcheck source=../../tools/windows/zip.sh
. "$zip_sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

name=internet-cost-1.0.0-windows-x86_64
files=(program.exe Qt6Core.dll platforms/qwindows.dll licences/Qt/LICENSE licences/GCC/copyright)
# folder PARENT TIME FILE...: the folder of those files, made in that order at TIME.
folder() {
  local into=$1/$name time=$2 file
  shift 2
  for file in "$@"; do
    mkdir -p "$(dirname "$into/$file")"
    echo "the text of $file" >"$into/$file"
  done
  chmod +x "$into/program.exe"
  touch -d "@$time" "$into" "$into"/*
  echo "$into"
}

# The second folder on a tmpfs when there is one: it lists a folder's files newest first, ext4 by
# a hash of their names, so that the two folders list their files in other orders.
elsewhere=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch" "$elsewhere"' EXIT
mkdir "$scratch/one"
one=$(folder "$scratch/one" 1000000000 "${files[@]}")
# shellcheck disable=SC2046
two=$(umask 077 && folder "$elsewhere" 1700000000 $(printf '%s\n' "${files[@]}" | sort -r))
touch -a -d @1800000000 "$two/Qt6Core.dll"
# As root, another owner too, as on another machine.
[[ $(id -u) -ne 0 ]] || chown -R 4321:4321 "$two"
zip_folder "$one" 1760000000
TZ=JST-9 zip_folder "$two" 1760000000
cmp -s "$one.zip" "$two.zip" ||
  fail "two folders of the same files gave two zips: $(cmp "$one.zip" "$two.zip" 2>&1 | head -n1)"
[[ $(unzip -Z1 "$one.zip" | head -n1) == "$name/" ]] || fail "the zip does not open with its folder"
# unzip -Z -T: permissions, versions, size, kinds, method, yyyymmdd.hhmmss, name
elsewhen=$(unzip -Z -T "$one.zip" | awk '/^[-d]/ && $7 != "20251009.085320"' | head -n1)
[[ -z $elsewhen ]] || fail "not at the time given, 2025-10-09 08:53:20 UTC: $elsewhen"

mkdir "$scratch/unpacked"
unzip -q "$one.zip" -d "$scratch/unpacked"
[[ $(ls "$scratch/unpacked") == "$name" ]] ||
  fail "unpacked, the zip made [$(ls "$scratch/unpacked" | paste -sd ' ')], not $name"
[[ -x $scratch/unpacked/$name/program.exe ]] || fail "the program lost its permission to run"
check_zip_shape "$one.zip" || fail "the shape check turned down zip_folder's zip"

# Zips the shape check must turn down: NAME | how it is made, in $one's parent folder
bad=(
  "made from inside the folder|cd $name && zip -q -r ../$name.zip ."
  "a second top folder|zip -q -r $name.zip $name && mkdir -p o && touch o/x && zip -q $name.zip o/x"
  "a file beside the folder|zip -q -r $name.zip $name && zip -q $name.zip $name.zip.txt"
  "its folder named otherwise|mv $name $name-1 && zip -q -r $name.zip $name-1; mv $name-1 $name"
  "the folder alone, empty|mkdir -p e/$name && cd e && zip -q ../$name.zip $name"
)
touch "$scratch/one/$name.zip.txt"
for case in "${bad[@]}"; do
  IFS='|' read -r what how <<<"$case"
  rm -f "$one.zip"
  (cd "$scratch/one" && eval "$how")
  check_zip_shape "$one.zip" 2>/dev/null && fail "the shape check let through a zip $what"
done

((failed == 0)) && echo "ok: the same files give the same zip of one folder named as the zip"
exit "$failed"
