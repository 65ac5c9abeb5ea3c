#!/usr/bin/env bash
# Runs a test program on an Xvfb of its own under a desktop theme, as a person on that desktop
# would run the program: the theme's platform plugin loaded, its palette, fonts and style offered.
#
# usage: on_xvfb.sh THEME PROGRAM [ARGUMENTS...]
#   THEME  default       no platform theme asked for
#          gtk3-dark     GNOME's: the GTK 3 plugin with Adwaita's dark variant
#          qt6ct-dark    qt6ct with its "darker" colours and a 14-point DejaVu Sans
set -euo pipefail

theme=${1:?usage: on_xvfb.sh THEME PROGRAM [ARGUMENTS...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  # Waited for: an X server still on its way out can take the next one's socket with it.
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

mkdir -p "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE GTK_THEME QT_SCALE_FACTOR WAYLAND_DISPLAY
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime"
export QT_QPA_PLATFORM=xcb
case "$theme" in
  default) ;;
  gtk3-dark)
    export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
    export INTERNET_COST_TEST_THEME_PLUGIN=libqgtk3.so INTERNET_COST_TEST_THEME_DARK=1
    ;;
  qt6ct-dark)
    mkdir -p "$scratch/config/qt6ct"
    cp "$here/qt6ct-dark.conf" "$scratch/config/qt6ct/qt6ct.conf"
    export QT_QPA_PLATFORMTHEME=qt6ct INTERNET_COST_TEST_THEME_PLUGIN=libqt6ct.so
    ;;
  *) echo "unknown theme: $theme" >&2; exit 2 ;;
esac

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
[[ -s "$scratch/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"

"$@"
