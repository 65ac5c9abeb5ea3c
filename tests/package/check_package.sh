#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a scratch folder and checks that
# a person who installs it gets the program, its menu entry, its metadata and its icons, and
# that the unpacked program starts and shows its cost window, loading nothing from the folder
# it is started in.
set -euo pipefail

build_dir=${1:?usage: check_package.sh BUILD-DIR}
scratch=$(mktemp -d)
cleanup() { rm -rf "$scratch"; }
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
  usr/share/icons/hicolor/48x48/apps/internet-cost.png \
  usr/share/icons/hicolor/64x64/apps/internet-cost.png \
  usr/share/icons/hicolor/128x128/apps/internet-cost.png \
  usr/share/icons/hicolor/256x256/apps/internet-cost.png \
  usr/share/icons/hicolor/scalable/apps/internet-cost.svg; do
  [[ -s "$scratch/root/$file" ]] || fail "the package lacks /$file"
  echo "ok: /$file"
done
[[ -x "$scratch/root/usr/bin/internet-cost" ]] || fail "the program is not executable"

depends=$(dpkg-deb -f "$package" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 fonts-liberation2; do
  grep -q "\\b$needed\\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
echo "ok: Depends: $depends"

bash "$(dirname "$0")/check_run_path.sh" "$scratch/root/usr/bin/internet-cost"
