#!/usr/bin/env bash
# Installs from Debian's packages what the machine lacks for building and running the program
# (run), or for that and every test and benchmark as well (test, the default), or for building
# and testing the program for Windows (windows: what running needs, MinGW-w64 and Wine). Safe to
# run again: it asks apt only when something is missing.
#
# usage: install-deps.sh [run|test|windows]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
purpose=${1:-test}
[[ $purpose == run || $purpose == test || $purpose == windows ]] ||
  { echo "usage: install-deps.sh [run|test|windows]" >&2; exit 2; }

# Liberation 2, whose metrics the windows are laid out for, is fonts-liberation2 on Debian 12 and
# fonts-liberation from Debian 13 on, where the older name is only a transitional package.
liberation=fonts-liberation
if [[ $(sh "$here/debian_release.sh") == 12 ]]; then liberation=fonts-liberation2; fi

# The one list, by purpose. The run command installs the first part; the test command both.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev libwayland-dev
  "$liberation" fontconfig
  qt6-wayland
)
test_packages=(
  # the sanitizer build and the format of the sources
  clang libclang-rt-dev clang-format
  # the number conversions under a decimal comma
  locales
  # the program on an X server of its own, driven and looked at
  xvfb xauth xdotool xclip x11-utils x11-apps imagemagick
  # on Wayland, and the program's sockets looked at there for an X connection
  weston wl-clipboard iproute2
  # a font other than Liberation, for the run list's font check to turn down
  fonts-dejavu-core
  # the package, its metadata and manual page
  desktop-file-utils appstream dpkg-dev fakeroot file librsvg2-bin mandoc groff-base lintian devscripts
  # the zip of the folder for Windows
  zip unzip
  # desktops' themes and window managers
  qt6-gtk-platformtheme qt6ct gnome-themes-extra openbox
  # a tiling window manager on X, and a compositor on Wayland, that force sizes on windows
  i3-wm sway grim wtype
  # the screen reader
  orca at-spi2-core python3-pyatspi dbus-x11 dbus-daemon libglib2.0-bin
)
windows_packages=(
  # Qt for Windows, made from Debian's source of the machine's Qt, and the program against it
  g++-mingw-w64-x86-64-posix dpkg-dev
  # the installer
  nsis
  # the tests under Wine on an X server of their own, driven and looked at
  wine wine64 xvfb xauth xdotool xclip x11-utils imagemagick
  # the folder's zip, made the same from the same files, and opened to check it
  zip unzip
  # the window manager the drive under Wine 10 needs (tests/wine/program_folder.sh)
  openbox
)
# The UI Automation client's interfaces: MinGW-w64 10 (Debian 12) declares none of them, and they
# are made with widl from Wine's own definitions; MinGW-w64 12 (Debian 13) has them.
if [[ $(sh "$here/debian_release.sh") == 12 ]]; then
  windows_packages+=(mingw-w64-tools libwine-dev)
fi
packages=("${run_packages[@]}")
[[ $purpose == test ]] && packages+=("${test_packages[@]}")
[[ $purpose == windows ]] && packages+=("${windows_packages[@]}")

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

[[ $purpose == test ]] || exit 0

# The number conversions are tested under a locale whose decimal separator is a comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the de_DE.UTF-8 locale"
  as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi
