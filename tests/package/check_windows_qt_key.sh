#!/usr/bin/env bash
# The key that names tools/windows.sh's cached Qt for Windows: each thing that decides what that Qt
# holds (Qt's version, the compiler's and the linker's, each option, the toolchain file, the way
# make_qt configures Qt and what it copies beside it) changes the key, so that no run takes a Qt
# made otherwise from the cache; and the same inputs give the same key, from any checkout, so that
# an unchanged Qt is not made again.
set -euo pipefail

windows=${1:?usage: check_windows_qt_key.sh PATH-TO-tools/windows}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# key FOLDER [QT-VERSION COMPILER LINKER]: the key from the qt.sh, options and toolchain of FOLDER.
key() {
  local folder=$1
  (. "$folder/qt.sh" &&
    qt_key "${2:-6.4.2+dfsg-10}" "${3:-12-win32}" "${4:-GNU ld (GNU Binutils) 2.40}" \
      "$folder/qt-options" "$folder/mingw-w64.cmake")
}
# variant NAME: a copy of the folder, to be changed, at another path than the one before.
variant() {
  rm -rf "${scratch:?}/$1"
  cp -r "$windows" "$scratch/$1"
  echo "$scratch/$1"
}
# edited NAME FILE SED-EXPRESSION: a copy with FILE changed, or nothing when the change no longer
# applies, so that a case can not pass by changing nothing.
edited() {
  local copy
  copy=$(variant "$1")
  sed -i "$3" "$copy/$2"
  cmp -s "$windows/$2" "$copy/$2" || echo "$copy"
}

base=$(key "$windows")
[[ $base =~ ^[0-9a-f]{12}$ ]] || fail "the key is [$base], not 12 hexadecimal digits"
[[ $(key "$windows") == "$base" ]] || fail "the same inputs gave two keys"
# Another checkout, and comments of qt.sh, decide nothing the Qt holds.
copy=$(edited "a comment" qt.sh '1i # another comment')
[[ $(key "$copy") == "$base" ]] ||
  fail "a checkout elsewhere, with a comment added to qt.sh, gave another key"

# NAME | QT-VERSION | COMPILER | LINKER
inputs=(
  "Qt's version|6.4.2+dfsg-11||"
  "the compiler's version||12.2-win32|"
  "the linker's version|||GNU ld (GNU Binutils) 2.41"
)
for case in "${inputs[@]}"; do
  IFS='|' read -r name version compiler linker <<<"$case"
  [[ $(key "$windows" "$version" "$compiler" "$linker") != "$base" ]] ||
    fail "$name changed, the key did not"
done

# Each option, left out.
while read -r option; do
  copy=$(variant "without$option")
  grep -vxF -e "$option" "$windows/qt-options" >"$copy/qt-options"
  [[ $(key "$copy") != "$base" ]] || fail "the option $option left out, the key did not change"
done < <(grep -v '^#' "$windows/qt-options" | grep .)

# NAME | FILE | its change
changes=(
  "another compiler|mingw-w64.cmake|s/g++-posix/g++-win32/"
  "an option added|qt-options|\$a -no-feature-animation"
  "an option on configure's line|qt.sh|s|-qt-host-path /usr|-qt-host-path /usr -static-runtime|"
  "another build folder's name|qt.sh|s|-ffile-prefix-map=\$work=/qt|-ffile-prefix-map=\$work=/b|"
  "Qt's time from the changelog's date|qt.sh|s|-STimestamp|-SDate|"
  "a part of the licence texts copied|qt.sh|s|qtbase/LICENSES/|qtbase/LICENSES/GPL|"
  "another file copied as the copyright|qt.sh|s|debian/copyright\"|debian/changelog\"|"
  "options read otherwise|qt.sh|s/grep -v '^#'/grep -v '^##'/"
)
for case in "${changes[@]}"; do
  IFS='|' read -r name file change <<<"$case"
  copy=$(edited "$name" "$file" "$change")
  [[ -n $copy ]] || { fail "$name: '$change' changes nothing in $file any more"; continue; }
  [[ $(key "$copy") != "$base" ]] || fail "$file, $name: the key did not change"
done

((failed == 0)) &&
  echo "ok: the key $base changes with each thing that decides the Qt, and only with them"
exit "$failed"
