#!/usr/bin/env bash
# How tools/windows.sh makes Qt for Windows, and the key that names the cache folder it goes in.
# Sourced; it only defines functions. The key is taken from everything that decides what the
# made Qt holds: Qt's version, the compiler's and the linker's, the options, the toolchain file
# and the text of make_qt itself (its configure line, its flags, the licences it copies), so
# that a change of any of them makes a new Qt and an unchanged Qt is reused.

# Where make_qt builds, a new folder each time.
qt_work=/var/tmp/internet-cost-qt.XXXXXX

# The options of an options file (one or more a line, # for comments), on one line.
qt_options() {
  grep -v '^#' "$1" | xargs
}

# qt_key QT-VERSION COMPILER-VERSION LINKER-VERSION OPTIONS-FILE TOOLCHAIN-FILE
# Functions' texts, not the file's, go in, so that a comment changed here makes no new Qt.
qt_key() {
  {
    echo "qt6-base $1"
    echo "mingw-w64 g++ $2"
    echo "mingw-w64 ld $3"
    qt_options "$4"
    cat "$5"
    declare -f qt_options make_qt
  } | sha256sum | cut -c1-12
}

# Debian's source of the machine's own Qt, from the archive the machine's apt uses: a deb-src
# entry beside each of Debian's deb entries, read by an apt of its own so the machine's
# settings stay as they are.
fetch_qt_source() {
  local version=$1 into=$2 apt_state=$2/apt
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
  (cd "$into" && apt-get "${apt[@]}" source -qq --download-only "qt6-base=$version")
  # apt has checked the files against the archive's signed index; dpkg-source's own check of the
  # uploader's signature would need debian-keyring, and only warns without it.
  dpkg-source -x "$into"/qt6-base_*.dsc "$into/qtbase" >"$into/unpack.log" 2>&1 ||
    { cat "$into/unpack.log" >&2; return 1; }
}

# make_qt QT-VERSION OPTIONS-FILE TOOLCHAIN-FILE INTO
# The same Qt wherever and whenever it is made: its time is its own changelog's, and the folder
# it is built in is named /qt inside it (Qt6Widgets.dll holds source paths through __FILE__).
make_qt() {
  local version=$1 options toolchain=$3 into=$4 work
  options=$(qt_options "$2")
  work=$(mktemp -d "$qt_work")
  # shellcheck disable=SC2064
  trap "rm -rf '$work'" EXIT
  echo "== making Qt $version for Windows into $into (once; about half an hour on two cores)"
  fetch_qt_source "$version" "$work"
  local -x SOURCE_DATE_EPOCH
  SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$work/qtbase/debian/changelog" -STimestamp)
  local flags="-ffile-prefix-map=$work=/qt"
  mkdir "$work/build"
  # shellcheck disable=SC2086
  (cd "$work/build" && "$work/qtbase/configure" -prefix "$work/install" $options -qt-host-path /usr \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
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
  # Under the lock windows.sh holds, so nothing else is making this Qt: what is there is left
  # from a run that stopped half-way, and mv would put the new Qt inside it.
  rm -rf "$into.partial" "$into"
  mv "$work/install" "$into.partial"
  mv "$into.partial" "$into"
  rm -rf "$work"
  trap - EXIT
}

# The PE header's time stamp of a Windows program or library, in seconds since 1970.
pe_time() {
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  od -An -tu4 -j$((header + 8)) -N4 "$1" | tr -d ' '
}

# qt_build_traces QT TIME
# Fails when a library or plugin of a made Qt would come out otherwise from another folder or at
# another time: it names the folder make_qt built it in, or was linked at another time than
# Qt's changelog's. Either is what made two Qts from the same source differ.
qt_build_traces() {
  local qt=$1 time=$2 built_in=${qt_work%.XXXXXX} library found=0
  for library in "$qt"/bin/*.dll "$qt"/plugins/*/*.dll; do
    if grep -qF "$built_in" "$library"; then
      echo "windows.sh: ${library#"$qt"/} names the folder Qt was built in, $built_in..." >&2
      found=1
    fi
    if [[ $(pe_time "$library") != "$time" ]]; then
      echo "windows.sh: ${library#"$qt"/} was linked at $(pe_time "$library")," \
        "not at Qt's changelog time $time" >&2
      found=1
    fi
  done
  return "$found"
}
