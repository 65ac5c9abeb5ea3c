#!/bin/sh
# Prints the Debian release whose package names and lintian findings apply on this machine: 12 on
# Debian 12 (or older), 13 on Debian 13 and on any newer or unnamed one. Testing and unstable name
# no VERSION_ID, and are nearest the newest release the project knows.
#
# usage: debian_release.sh [OS-RELEASE-FILE]   (/etc/os-release by default)
file=${1:-/etc/os-release}
# shellcheck source=/dev/null
version=$(. "$file" 2>/dev/null && echo "${VERSION_ID:-}")
case $version in
  '' | *[!0-9]*) echo 13 ;;
  *) if [ "$version" -le 12 ]; then echo 12; else echo 13; fi ;;
esac
