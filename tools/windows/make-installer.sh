#!/usr/bin/env bash
# Makes the program's installer for Windows (tools/windows/installer.nsi) from the folder the zip
# is made of, with Debian's makensis. The folder's files go in by a list in a fixed order, and
# neither where the folder lies nor when its files were written goes in, so that the same folder
# makes the same installer bit for bit, here or anywhere.
#
# usage: make-installer.sh FOLDER VERSION SETUP.exe
# $INSTDIR is NSIS's, written out as it stands.
# shellcheck disable=SC2016
set -euo pipefail
usage="usage: make-installer.sh FOLDER VERSION SETUP.exe"
folder=${1:?$usage}
version=${2:?$usage}
setup=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "make-installer.sh: $*" >&2; exit 1; }

command -v makensis >/dev/null || fail "makensis is missing (Debian's nsis; tools/install-deps.sh windows)"
[[ -f $folder/internet-cost.exe ]] || fail "$folder holds no internet-cost.exe"
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "the version '$version' is not MAJOR.MINOR.PATCH"
folder=$(cd "$folder" && pwd)
setup_dir=$(cd "$(dirname "$setup")" && pwd)
setup=$setup_dir/$(basename "$setup")

lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT

# A $ in an NSIS string starts a variable; $$ is the character itself.
nsis_string() { printf '"%s"' "${1//\$/\$\$}"; }
# ./a/b as "$INSTDIR\a\b".
installed() {
  local path=${1#./}
  path=${path//\$/\$\$}
  printf '"$INSTDIR\\%s"' "${path//\//\\}"
}

mapfile -t files < <(cd "$folder" && find . -type f | LC_ALL=C sort)
mapfile -t folders < <(cd "$folder" && find . -mindepth 1 -type d | LC_ALL=C sort -r)
for file in "${files[@]}"; do
  [[ $file != *'"'* ]] || fail "the file name $file holds a double quote"
done

{
  current=""
  for file in "${files[@]}"; do
    dir=$(dirname "$file")
    if [[ $dir != "$current" ]]; then
      if [[ $dir == . ]]; then
        echo 'SetOutPath "$INSTDIR"'
      else
        echo "SetOutPath $(installed "$dir")"
      fi
      current=$dir
    fi
    echo "File $(nsis_string "$folder/${file#./}")"
  done
} >"$lists/files.nsh"

# The files first, then their folders, the deepest first; a folder that still holds something
# not installed from here stays.
{
  for file in "${files[@]}"; do
    echo "Delete $(installed "$file")"
  done
  for dir in "${folders[@]}"; do
    echo "RMDir $(installed "$dir")"
  done
} >"$lists/remove-files.nsh"

# What Settings > Apps shows as the size, in KiB.
bytes=$(cd "$folder" && find . -type f -printf '%s\n' | awk '{ sum += $1 } END { print sum + 0 }')
echo "!define SIZE_KB $(((bytes + 1023) / 1024))" >"$lists/size.nsh"

makensis -V2 -NOCD -DVERSION="$version" -DSOURCE="$lists" -DOUTFILE="$setup" \
  "$here/installer.nsi" >"$lists/makensis.log" 2>&1 ||
  { cat "$lists/makensis.log" >&2; fail "makensis failed"; }
[[ -f $setup ]] || fail "makensis made no $setup"
