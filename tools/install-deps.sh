#!/usr/bin/env bash
# Installs from Debian's packages whatever building, running and testing the program needs
# and the machine lacks. Safe to run again: it asks apt only when something is missing.
set -euo pipefail

# Liberation 2, whose metrics the windows are laid out for, is fonts-liberation2 on Debian 12 and
# fonts-liberation from Debian 13 on, where the older name is only a transitional package.
liberation=fonts-liberation
# shellcheck source=/dev/null
if [[ $(. /etc/os-release && echo "${VERSION_ID:-}") == 12 ]]; then liberation=fonts-liberation2; fi

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev libwayland-dev
  clang libclang-rt-dev clang-format
  "$liberation" fontconfig locales
  xvfb xauth xdotool xclip x11-utils x11-apps imagemagick
  weston qt6-wayland wl-clipboard
  i3-wm sway grim wtype
  desktop-file-utils appstream dpkg-dev fakeroot file librsvg2-bin mandoc groff-base lintian devscripts
  qt6-gtk-platformtheme qt6ct gnome-themes-extra openbox
  orca at-spi2-core python3-pyatspi dbus-x11 dbus-daemon libglib2.0-bin
)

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

# The number conversions are tested under a locale whose decimal separator is a comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the de_DE.UTF-8 locale"
  as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi
