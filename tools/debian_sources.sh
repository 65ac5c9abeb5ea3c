#!/usr/bin/env bash
# Prints the apt sources of a Debian root of release CODENAME, one "deb URI SUITE main" line each,
# from the Debian archives the machine's apt reads: each one's suite turned into the same suite of
# CODENAME, bookworm -> trixie, bookworm-updates -> trixie-updates, bookworm-security (or the old
# bullseye/updates) -> trixie-security. Backports and proposed updates are left out. An entry
# counts as Debian's when its Release file says so or, where its lists were never fetched, when
# its suite is the machine's own release (MACHINE, its codename).
#
# usage: apt-get indextargets --no-release-info \
#            --format '$(TARGET_OF) $(IDENTIFIER) $(REPO_URI) $(RELEASE)' |
#          debian_sources.sh CODENAME MACHINE ORIGINS
#   where the file ORIGINS holds what
#        apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(ORIGIN)'
#   prints: apt lists there only the entries whose lists it has fetched, with their origin.
set -euo pipefail
codename=${1:?usage: debian_sources.sh CODENAME MACHINE ORIGINS}
machine=${2?usage: debian_sources.sh CODENAME MACHINE ORIGINS}
origins=${3:?usage: debian_sources.sh CODENAME MACHINE ORIGINS}

declare -A origin
while read -r uri suite what; do
  [[ -n ${uri:-} ]] && origin["$uri $suite"]=${what:-}
done <"$origins"

while read -r type what uri suite; do
  [[ $type == deb && $what == Packages ]] || continue
  if [[ -n ${origin["$uri $suite"]:-} ]]; then
    [[ ${origin["$uri $suite"]} == Debian ]] || continue
  else
    [[ -n $machine && $suite == "$machine"* ]] || continue
  fi
  # Proposed updates end in -updates too, so they go before the updates are named.
  case $suite in
    *-proposed-updates | *-backports | *-backports-sloppy) continue ;;
    *-security | */updates) suite=$codename-security ;;
    *-updates) suite=$codename-updates ;;
    *-* | */*) continue ;;
    *) suite=$codename ;;
  esac
  echo "deb ${uri%/} $suite main"
done | sort -u
