#!/usr/bin/env bash
# The sources of the Debian 13 root that tools/debian13.sh makes, from the apt lines of a Debian 12
# machine: each Debian suite becomes the same suite of Debian 13, backports and proposed updates
# stay out, and so does an archive that is not Debian's even where its suite is named like one.
set -euo pipefail

sources=${1:?usage: check_debian_sources.sh PATH-TO-debian_sources.sh}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# Made-up hosts: the script is fed apt's lines, and this tree names no real archive.
debian=http://mirror.example/debian/
security=http://mirror.example/debian-security/
old_security=http://security.example/debian-security/
# URI SUITE | ORIGIN, where the lists were fetched | the root's source, or nothing
cases=(
  "$debian bookworm|Debian|deb http://mirror.example/debian trixie main"
  "$debian bookworm-updates|Debian|deb http://mirror.example/debian trixie-updates main"
  "$security bookworm-security|Debian|deb http://mirror.example/debian-security trixie-security main"
  "$old_security bullseye/updates|Debian|deb http://security.example/debian-security trixie-security main"
  "$debian bookworm-backports|Debian|"
  "$debian bookworm-proposed-updates|Debian|"
  "https://vendor.example/linux/debian/ bookworm|Vendor|"
  # lists never fetched: the machine's own release counts as Debian's, another does not
  "$debian bookworm-updates||deb http://mirror.example/debian trixie-updates main"
  "https://other.example/node/ nodistro||"
)
for case in "${cases[@]}"; do
  IFS='|' read -r entry origin expected <<<"$case"
  # apt lists each index of an entry, the packages once for each architecture, and deb-src too.
  printf 'deb %s %s\n' Packages "$entry" Packages "$entry" Translations "$entry" >"$scratch/entries"
  printf 'deb-src Sources %s\n' "$entry" >>"$scratch/entries"
  : >"$scratch/origins"
  [[ -z $origin ]] || printf '%s %s\n' "$entry" "$origin" >"$scratch/origins"
  actual=$(bash "$sources" trixie bookworm "$scratch/origins" <"$scratch/entries")
  if [[ $actual != "$expected" ]]; then
    echo "FAIL: $entry (origin ${origin:-never fetched}) gave [$actual], expected [$expected]" >&2
    failed=1
  fi
done

((failed == 0)) && echo "ok: each suite of the machine's apt gives its source of the root, or none"
exit "$failed"
