#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a scratch folder and checks that
# a person who installs it gets the program, its menu entry, its metadata, its icons, its manual
# page, copyright and changelog; that lintian finds nothing to say of it at its most thorough;
# that the program is hardened as Debian builds; and that the unpacked program starts and shows
# its cost window, loading nothing from the folder it is started in.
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
  usr/share/icons/hicolor/scalable/apps/internet-cost.svg \
  usr/share/man/man1/internet-cost.1.gz \
  usr/share/doc/internet-cost/copyright \
  usr/share/doc/internet-cost/changelog.gz \
  usr/share/lintian/overrides/internet-cost; do
  [[ -s "$scratch/root/$file" ]] || fail "the package lacks /$file"
  echo "ok: /$file"
done
[[ -x "$scratch/root/usr/bin/internet-cost" ]] || fail "the program is not executable"

depends=$(dpkg-deb -f "$package" Depends)
# Debian 13 renamed Qt's core library for its 64-bit time (t64); Liberation 2 is
# fonts-liberation2 on Debian 12 and fonts-liberation from version 2 on.
for needed in libqt6widgets6 libqt6gui6 'libqt6core6(t64)?' 'libstdc\+\+6' \
  'fonts-liberation \(>= 1:2\) \| fonts-liberation2'; do
  grep -Eq "(^|, )$needed( \(|,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
echo "ok: Depends: $depends"
recommends=$(dpkg-deb -f "$package" Recommends)
grep -q '\bqt6-wayland\b' <<<"$recommends" || fail "Recommends lacks qt6-wayland: $recommends"
echo "ok: Recommends: $recommends"

program="$scratch/root/usr/bin/internet-cost"
if grep -q -- '-fsanitize=' "$build_dir/compile_commands.json"; then
  # A build under the sanitizers is never packaged for anyone, and is not fortified: see the
  # top CMakeLists.txt.
  echo "skipped: lintian and the hardening checks, for a build under the sanitizers"
else
  # Every tag lintian has, informational ones included, is mended or overridden in
  # packaging/lintian-overrides, each with its reason; an override no longer needed is a tag too.
  # (Lintian 2.116 counts overridden tags as found when it is asked to show them.)
  lintian_status=0
  lintian --pedantic -I --fail-on error,warning,info,pedantic "$package" \
    >"$scratch/lintian.log" 2>&1 || lintian_status=$?
  sed 's/^/  lintian: /' "$scratch/lintian.log"
  ((lintian_status == 0)) || fail "lintian found what is neither mended nor overridden"
  echo "ok: lintian --pedantic -I"

  # Branch protection is arm64's (-mbranch-protection), which dpkg-buildflags sets there alone;
  # Debian 13's hardening-check (2.25) looks for it on every architecture, Debian 12's not at all.
  not_here=(--nofortify --nocfprotection)
  if [[ $(dpkg --print-architecture) != arm64 && $(hardening-check --help 2>&1) == *--nobranchprotection* ]]; then
    not_here+=(--nobranchprotection)
  fi
  hardening-check "${not_here[@]}" "$program" ||
    fail "the packaged program is not hardened as Debian builds"
  # hardening-check sees fortification only in a call whose buffer the compiler can size, and
  # stack clash protection only in a function with a frame larger than a page; the program has
  # neither (its copies are sized at run time), so these two are checked where they are set.
  for flag in -D_FORTIFY_SOURCE=2 -fstack-clash-protection; do
    without=$(grep '"command":' "$build_dir/compile_commands.json" | grep -vc -- "$flag" || true)
    ((without == 0)) || fail "$without sources were compiled without $flag"
    echo "ok: every source compiled with $flag"
  done
  # Control-flow protection marks a program as a whole only when every object linked into it is
  # marked, and Debian 12's own start files are not; its sign is the endbr64 opening each
  # function, main among them.
  objdump -d --disassemble=main "$build_dir/shell/internet-cost" |
    grep -A1 '<main>:' | grep -q endbr64 || fail "main does not open with endbr64"
  echo "ok: control-flow protection: main opens with endbr64"
fi

bash "$(dirname "$0")/check_run_path.sh" "$program"
