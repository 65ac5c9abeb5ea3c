#!/usr/bin/env bash
# The program for Windows (x86-64), cross-built on Debian and tested under Wine:
#  1. makes a Qt for Windows from Debian's own qt6-base source, of the same version as the
#     machine's Qt, with MinGW-w64 and only what the windows use, once, into a cache folder
#     outside the tree that later runs reuse (named by the version and the options, so that a
#     change of either makes a new one);
#  2. cross-builds the program and its tests against it, with warnings as errors;
#  3. runs the tests under Wine on an X server of its own;
#  4. puts the program in one folder that runs on a Windows with nothing installed, zips it, and
#     prints the zip's full path last.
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

triplet=x86_64-w64-mingw32
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
mingw_version=$($triplet-g++-posix -dumpfullversion)
if [[ $(id -u) -eq 0 ]]; then cache_default=/var/cache/internet-cost; else cache_default=${XDG_CACHE_HOME:-$HOME/.cache}/internet-cost; fi
cache=${INTERNET_COST_CACHE:-$cache_default}
options=$(grep -v '^#' tools/windows/qt-options | xargs)
key=$( { echo "qt6-base $qt_version"; echo "mingw-w64 g++ $mingw_version"; echo "$options";
         cat tools/windows/mingw-w64.cmake; } | sha256sum | cut -c1-12)
qt=$cache/qt-${qt_version%%+*}-windows-x86_64-$key

# Debian's source of the machine's own Qt, from the archive the machine's apt uses: a deb-src
# entry beside each of Debian's deb entries, read by an apt of its own so the machine's
# settings stay as they are.
fetch_qt_source() {
  local into=$1 apt_state=$1/apt
  mkdir -p "$apt_state/lists/partial"
  # apt downloads as its own user, where it may write.
  if [[ $(id -u) -eq 0 ]] && id _apt >/dev/null 2>&1; then
    chown _apt "$into" "$apt_state/lists/partial"
  fi
  apt-get indextargets --format '$(TARGET_OF) $(IDENTIFIER) $(ORIGIN) $(REPO_URI) $(RELEASE)' |
    awk '$1 == "deb" && $2 == "Packages" && $3 == "Debian" { print "deb-src", $4, $5, "main" }' |
    sort -u >"$apt_state/sources.list"
  [[ -s $apt_state/sources.list ]] || { echo "windows.sh: the machine's apt reads no Debian archive" >&2; return 1; }
  local -a apt=(-o "Dir::Etc::SourceList=$apt_state/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::State::Lists=$apt_state/lists" -o Debug::NoLocking=1)
  apt-get "${apt[@]}" update -qq
  (cd "$into" && apt-get "${apt[@]}" source -qq --download-only "qt6-base=$qt_version")
  # apt has checked the files against the archive's signed index; dpkg-source's own check of the
  # uploader's signature would need debian-keyring, and only warns without it.
  dpkg-source -x "$into"/qt6-base_*.dsc "$into/qtbase" >"$into/unpack.log" 2>&1 ||
    { cat "$into/unpack.log" >&2; return 1; }
}

make_qt() {
  local work
  work=$(mktemp -d /var/tmp/internet-cost-qt.XXXXXX)
  # shellcheck disable=SC2064
  trap "rm -rf '$work'" EXIT
  step "making Qt $qt_version for Windows into $qt (once; about half an hour on two cores)"
  fetch_qt_source "$work"
  mkdir "$work/build"
  # shellcheck disable=SC2086
  (cd "$work/build" && "$work/qtbase/configure" -prefix "$work/install" $options -qt-host-path /usr \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tree/tools/windows/mingw-w64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/configure.log" 2>&1) ||
    { tail -40 "$work/configure.log" >&2; return 1; }
  local started=$SECONDS
  cmake --build "$work/build" --parallel "$(nproc)" >"$work/build.log" 2>&1 ||
    { grep -B2 -A20 'FAILED:' "$work/build.log" | head -60 >&2; return 1; }
  cmake --install "$work/build" >/dev/null
  echo "Qt built in $((SECONDS - started)) s"
  # What Qt and the libraries it bundles come under, for the folder that carries them.
  mkdir -p "$work/install/licences"
  cp -r "$work/qtbase/LICENSES/." "$work/install/licences/"
  cp "$work/qtbase/debian/copyright" "$work/install/licences/copyright"
  # Under the lock, so nothing else is making this Qt: what is there is left from a run that
  # stopped half-way, and mv would put the new Qt inside it.
  rm -rf "$qt.partial" "$qt"
  mv "$work/install" "$qt.partial"
  mv "$qt.partial" "$qt"
  rm -rf "$work"
  trap - EXIT
}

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
  make_qt
fi
exec {qt_lock}>&-

step "the build tools, for this machine"
cmake -S . -B build/windows-tools -G Ninja -DCMAKE_BUILD_TYPE=Release -DINTERNET_COST_GUI=OFF >/dev/null
cmake --build build/windows-tools --target picture_pixels

step "the program and its tests, for Windows"
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DINTERNET_COST_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$tree/tools/windows/mingw-w64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DINTERNET_COST_HOST_TOOLS="$tree/build/windows-tools/tools/picture_pixels" \
  -DINTERNET_COST_QT_LICENCES="$qt/licences" >/dev/null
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
version=$(sed -n 's/^project(InternetCost VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=internet-cost-$version-windows-x86_64
rm -rf "build/windows-folder"
cmake --install build/windows --prefix "build/windows-folder/$name" --strip >/dev/null
(cd build/windows-folder && cmake -E tar cf "$name.zip" --format=zip "$name")
du -sh "build/windows-folder/$name" | sed 's/\t.*/ in the folder/'
du -sh "build/windows-folder/$name.zip" | sed 's/\t.*/ zipped/'
echo "$tree/build/windows-folder/$name.zip"
