#!/usr/bin/env bash
# The program for Windows (x86-64), cross-built on Debian and tested under Wine:
#  1. makes a Qt for Windows from Debian's own qt6-base source, of the same version as the
#     machine's Qt, with MinGW-w64 and only what the windows use, once, into a cache folder
#     outside the tree that later runs reuse (named by a key of all that decides what it holds,
#     tools/windows/qt.sh, so that a change of any of it makes a new one);
#  2. cross-builds the program and its tests against it, with warnings as errors;
#  3. runs the tests under Wine on an X server of its own;
#  4. puts the program in one folder that runs on a Windows with nothing installed, zips it, and
#     holds the zip to being the same from a second build folder;
#  5. makes a per-user installer of the same folder, and prints the full paths of the zip and the
#     installer last.
#
# usage: bash tools/windows.sh
# Installs what it needs from Debian's packages, through sudo when not run as root. The cache is
# $INTERNET_COST_CACHE, by default /var/cache/internet-cost as root and ~/.cache/internet-cost
# otherwise. Making Qt takes about half an hour of both cores of a two-core machine.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD

bash tools/install-deps.sh windows

as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}
step() { echo "== $*"; }
fail() { echo "windows.sh: $*" >&2; exit 1; }

triplet=x86_64-w64-mingw32
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
mingw_version=$($triplet-g++-posix -dumpfullversion)
if [[ $(id -u) -eq 0 ]]; then cache_default=/var/cache/internet-cost; else cache_default=${XDG_CACHE_HOME:-$HOME/.cache}/internet-cost; fi
cache=${INTERNET_COST_CACHE:-$cache_default}
linker_version=$($triplet-ld --version | head -n1)
. tools/windows/qt.sh
key=$(qt_key "$qt_version" "$mingw_version" "$linker_version" tools/windows/qt-options \
  tools/windows/mingw-w64.cmake)
qt=$cache/qt-${qt_version%%+*}-windows-x86_64-$key

# Runs at once on one machine make each Qt once: the second waits for the first and takes its Qt.
mkdir -p "$cache"
exec {qt_lock}>"$qt.lock"
if ! flock -n "$qt_lock"; then
  step "waiting for another run making $qt"
  flock "$qt_lock"
fi
if [[ -f $qt/lib/cmake/Qt6/qt.toolchain.cmake ]]; then
  step "Qt for Windows from the cache: $qt"
else
  make_qt "$qt_version" tools/windows/qt-options "$tree/tools/windows/mingw-w64.cmake" "$qt"
fi
exec {qt_lock}>&-
# The folder comes out the same from any build only if Qt's libraries come out the same from any
# Qt build: held on each run, as the cached Qt may have been made by another checkout.
qt_time=$(dpkg-parsechangelog -l /usr/share/doc/qt6-base-dev/changelog.Debian.gz -STimestamp)
qt_build_traces "$qt" "$qt_time" ||
  fail "the Qt in $qt would not come out the same again;" \
    "a change to tools/windows/qt.sh makes a new one"

step "the build tools, for this machine"
cmake -S . -B build/windows-tools -G Ninja -DCMAKE_BUILD_TYPE=Release -DINTERNET_COST_GUI=OFF >/dev/null
cmake --build build/windows-tools --target picture_pixels

step "the program and its tests, for Windows"
# The program's time is its own changelog's, as Qt's is Qt's: the linker and strip write it into
# the program and libraries, and rcc into the icon's resource, so that the same sources give the
# same folder at any commit. A build made at another time is made afresh, since ninja would
# leave the program and the resources as they were.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -STimestamp)
export SOURCE_DATE_EPOCH
if [[ $(cat build/windows/source-date-epoch 2>/dev/null) != "$SOURCE_DATE_EPOCH" ]]; then
  rm -rf build/windows
fi
windows_build=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DINTERNET_COST_WERROR=ON
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake"
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$tree/tools/windows/mingw-w64.cmake"
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DINTERNET_COST_HOST_TOOLS="$tree/build/windows-tools/tools/picture_pixels"
  -DINTERNET_COST_QT_LICENCES="$qt/licences")
cmake -S . -B build/windows "${windows_build[@]}" >/dev/null
echo "$SOURCE_DATE_EPOCH" >build/windows/source-date-epoch
cmake --build build/windows

step "the tests, under Wine"
xvfb_pid=""
cleanup() {
  WINEPREFIX=$tree/build/windows/wine-prefix wineserver -k 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -f "${display_file:-}"
}
trap cleanup EXIT
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $display_file ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$display_file")"
# The prefix is made afresh, before the tests share it, so that it holds nothing an earlier run
# or a Wine started some other way left in it.
rm -rf build/windows/wine-prefix
WINEPREFIX=$tree/build/windows/wine-prefix tools/windows/wine-run.sh wineboot --init >/dev/null 2>&1
ctest --test-dir build/windows --output-on-failure --no-tests=error --timeout 600

step "the folder for Windows"
. tools/windows/zip.sh
version=$(sed -n 's/^project(InternetCost VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=internet-cost-$version-windows-x86_64
rm -rf "build/windows-folder"
cmake --install build/windows --prefix "build/windows-folder/$name" --strip >/dev/null
zip_folder "build/windows-folder/$name" "$SOURCE_DATE_EPOCH"
check_zip_shape "build/windows-folder/$name.zip" ||
  fail "the zip would not unpack to the one folder $name"

step "the same zip again, from the program alone built from another folder"
# Another path to the sources and another build folder, at another time: a path or a time that
# reached the program or the folder would make the zips differ.
again=$(mktemp -d /var/tmp/internet-cost-again.XXXXXX)
ln -s "$tree" "$again/source"
cmake -S "$again/source" -B "$again/build" "${windows_build[@]}" >/dev/null
cmake --build "$again/build" --target internet-cost >/dev/null
cmake --install "$again/build" --prefix "$again/folder/$name" --strip >/dev/null
zip_folder "$again/folder/$name" "$SOURCE_DATE_EPOCH"
if ! cmp -s "build/windows-folder/$name.zip" "$again/folder/$name.zip"; then
  differ=$(diff -rq "build/windows-folder/$name" "$again/folder/$name" | head -n5 || true)
  [[ -n $differ ]] || differ="the same files, zipped otherwise"
  fail "the zip came out otherwise from a second build folder, $again/build:"$'\n'"$differ"
fi
rm -rf "$again"

du -sh "build/windows-folder/$name" | sed 's/\t.*/ in the folder/'
du -sh "build/windows-folder/$name.zip" | sed 's/\t.*/ zipped/'

step "the installer for Windows"
bash tools/windows/make-installer.sh "build/windows-folder/$name" "$version" \
  "build/windows-folder/$name-setup.exe"
du -sh "build/windows-folder/$name-setup.exe" | sed 's/\t.*/ the installer/'
echo "$tree/build/windows-folder/$name.zip"
echo "$tree/build/windows-folder/$name-setup.exe"
