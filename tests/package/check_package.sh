#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a scratch folder and checks that
# a person who installs it gets the program, its menu entry, its metadata and its icons, and
# that the unpacked program starts and shows its cost window.
set -euo pipefail

build_dir=${1:?usage: check_package.sh BUILD-DIR}
scratch=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build_dir" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  fail "cpack: $(cat "$scratch/cpack.log")"
package=$(ls "$scratch"/out/*.deb)
echo "built $(basename "$package")"

dpkg-deb -x "$package" "$scratch/root"
for file in \
  usr/bin/internet-cost \
  usr/share/applications/org.internetcost.internetcost.desktop \
  usr/share/metainfo/org.internetcost.internetcost.metainfo.xml \
  usr/share/icons/hicolor/16x16/apps/internet-cost.png \
  usr/share/icons/hicolor/32x32/apps/internet-cost.png \
  usr/share/icons/hicolor/48x48/apps/internet-cost.png; do
  [[ -s "$scratch/root/$file" ]] || fail "the package lacks /$file"
  echo "ok: /$file"
done
[[ -x "$scratch/root/usr/bin/internet-cost" ]] || fail "the program is not executable"

depends=$(dpkg-deb -f "$package" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 fonts-liberation2; do
  grep -q "\\b$needed\\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
echo "ok: Depends: $depends"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
[[ -s "$scratch/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$scratch/display")"

"$scratch/root/usr/bin/internet-cost" >"$scratch/program.log" 2>&1 &
program_pid=$!
for _ in $(seq 100); do
  if xdotool search --onlyvisible --name "^Internet Cost          \$" >/dev/null 2>&1; then
    echo "ok: the unpacked program shows its cost window"
    exit 0
  fi
  kill -0 "$program_pid" 2>/dev/null || fail "the program stopped: $(cat "$scratch/program.log")"
  sleep 0.1
done
fail "the cost window did not show"
