#!/usr/bin/env bash
# For a fresh machine, before anything else is installed (CI runs it first in its Debian 13 root):
# installs what the run command installs, and checks that this alone gives what the program needs
# besides building, which the tests would not notice, since the test command installs more:
# - the windows' font, Liberation Sans 2, whose metrics they are laid out for, as fontconfig
#   resolves the program's request for it; another font is wider than the boxes;
# - Qt's Wayland platform plugin, without which a Wayland desktop shows the program through
#   Xwayland.
#
#   bash tools/debian13.sh bash tools/check_run_list.sh                # on a fresh Debian 13
#   bash tools/debian13.sh --release 12 bash tools/check_run_list.sh   # on a fresh Debian 12
#
# Sourced, it only defines the checks, for tests/package/check_font_check.sh to hold them to
# fonts of its choosing; the caller defines fail.
set -euo pipefail

# What toolkit/program_look.cpp asks for. fontversion is 16.16 fixed point: 2.0 is 0x20000.
check_font() {
  if ! command -v fc-match >/dev/null; then
    fail "no fc-match: fontconfig is not installed"
    return 0
  fi
  local family version file shown
  # Nothing at all when fontconfig offers no font, which read takes for the end of its input.
  IFS='|' read -r family version file < <(
    fc-match -f '%{family[0]}|%{fontversion}|%{file}\n' 'Liberation Sans:pixelsize=11') || true
  [[ $version =~ ^[0-9]+$ ]] || version=0
  shown="$family $(awk "BEGIN { printf \"%.2f\", $version / 65536 }"), $file"
  if [[ $family == "Liberation Sans" ]] && ((version >= 0x20000)); then
    echo "ok: Liberation Sans resolves to $shown"
  else
    fail "Liberation Sans resolves to $shown, not Liberation Sans 2"
  fi
}

check_wayland_plugin() {
  local plugin
  plugin=$(qtpaths6 --query QT_INSTALL_PLUGINS)/platforms/libqwayland-generic.so
  if [[ ! -e $plugin ]]; then
    fail "no $plugin: Qt has no Wayland platform plugin"
  elif ldd "$plugin" | grep 'not found'; then
    fail "$plugin lacks the libraries above"
  else
    echo "ok: Qt's Wayland platform plugin is there, $plugin"
  fi
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  cd "$(dirname "$0")/.."
  bash tools/install-deps.sh run
  failed=0
  fail() { echo "FAIL: $*" >&2; failed=1; }
  check_font
  check_wayland_plugin
  exit "$failed"
fi
