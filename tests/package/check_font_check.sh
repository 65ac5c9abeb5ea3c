#!/usr/bin/env bash
# tools/check_run_list.sh's font check, held to fonts chosen here: a fontconfig that offers only
# the folders a case names, so that what the machine has installed does not decide. A machine
# without Liberation Sans has fontconfig resolve the request to another font, DejaVu Sans 2.37 on
# Debian, whose version alone would pass for Liberation 2's; the check must ask for the family.
set -euo pipefail

checks=${1:?usage: check_font_check.sh PATH-TO-check_run_list.sh}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# A folder offering one family alone, its faces linked from where the machine's fontconfig finds
# them: DejaVu's folder holds other families too, which fontconfig may pick from first.
family_folder() {
  local folder="$scratch/${1// /}" file
  mkdir "$folder"
  while IFS= read -r file; do
    ln -s "$file" "$folder/"
  done < <(fc-list -f '%{file}\n' ":family=$1")
  [[ -n $(ls "$folder") ]] ||
    { echo "FAIL: no $1 on this machine; tools/install-deps.sh test installs it" >&2; exit 1; }
  echo "$folder"
}
dejavu=$(family_folder "DejaVu Sans")
liberation=$(family_folder "Liberation Sans")

# shellcheck source=tools/check_run_list.sh
. "$checks"
fail() { echo "FAIL: $*"; }

# the folders offered | the line the check gives
resolves="Liberation Sans resolves to"
cases=(
  "$dejavu|^FAIL: $resolves DejaVu Sans [0-9.]+, $dejavu/[^,]+, not Liberation Sans 2$"
  "$liberation|^ok: $resolves Liberation Sans 2\\.[0-9]+, $liberation/"
  "$dejavu $liberation|^ok: $resolves Liberation Sans 2\\.[0-9]+, $liberation/"
  "|^FAIL: $resolves  0\\.00, , not Liberation Sans 2\$"
)
for case in "${cases[@]}"; do
  folders=${case%%|*}
  expected=${case#*|}
  {
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo "<fontconfig><cachedir>$scratch/cache</cachedir>"
    for folder in $folders; do echo "<dir>$folder</dir>"; done
    echo '</fontconfig>'
  } >"$scratch/fonts.conf"
  actual=$(FONTCONFIG_FILE="$scratch/fonts.conf" check_font 2>&1) || actual+=" (status $?)"
  if [[ $actual =~ $expected ]]; then
    echo "with ${folders:-no fonts} offered: $actual"
  else
    echo "FAIL: with ${folders:-no fonts} offered, expected /$expected/," \
      "the check said: $actual" >&2
    failed=1
  fi
done

((failed == 0)) && echo "ok: the font check passes Liberation Sans 2 alone"
exit "$failed"
