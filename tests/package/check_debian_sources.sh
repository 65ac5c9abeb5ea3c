#!/usr/bin/env bash
# The sources of the Debian 13 root that tools/debian13.sh makes, from the apt lines of a Debian 12
# machine: each Debian suite becomes the same suite of Debian 13, backports and proposed updates
# stay out, and so does an archive that is not Debian's even where its suite is named like one.
set -euo pipefail

sources=${1:?usage: check_debian_sources.sh PATH-TO-debian_sources.sh}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

debian=http://deb.debian.org/debian/
security=http://deb.debian.org/debian-security/
old_security=http://security.debian.org/debian-security/
# URI SUITE | ORIGIN, where the lists were fetched | the root's source, or nothing
cases=(
  "$debian bookworm|Debian|deb http://deb.debian.org/debian trixie main"
  "$debian bookworm-updates|Debian|deb http://deb.debian.org/debian trixie-updates main"
  "$security bookworm-security|Debian|deb http://deb.debian.org/debian-security trixie-security main"
  "$old_security bullseye/updates|Debian|deb http://security.debian.org/debian-security trixie-security main"
  "$debian bookworm-backports|Debian|"
  "$debian bookworm-proposed-updates|Debian|"
  "https://download.docker.com/linux/debian/ bookworm|Docker|"
  # lists never fetched: the machine's own release counts as Debian's, another does not
  "$debian bookworm-updates||deb http://deb.debian.org/debian trixie-updates main"
  "https://deb.nodesource.com/node_20.x/ nodistro||"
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
