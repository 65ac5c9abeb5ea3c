#!/usr/bin/env bash
# The one place that decides which Debian release's package names and lintian overrides apply,
# held to each kind of os-release it meets: a numbered release, testing and unstable (no
# VERSION_ID), a release newer than any the project knows, and no file at all.
set -euo pipefail

decide=${1:?usage: check_debian_release.sh PATH-TO-debian_release.sh}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# expected | os-release
cases=(
  '12|ID=debian
VERSION_ID="12"
VERSION_CODENAME=bookworm'
  '13|ID=debian
VERSION_ID="13"
VERSION_CODENAME=trixie'
  '13|PRETTY_NAME="Debian GNU/Linux forky/sid"
ID=debian
VERSION_CODENAME=forky'
  '13|ID=debian
VERSION_ID="14"'
  '12|ID=debian
VERSION_ID="11"'
)
for case in "${cases[@]}"; do
  expected=${case%%|*}
  printf '%s\n' "${case#*|}" >"$scratch/os-release"
  actual=$(sh "$decide" "$scratch/os-release")
  if [[ $actual != "$expected" ]]; then
    echo "FAIL: expected $expected, got $actual, for:" >&2
    sed 's/^/  /' "$scratch/os-release" >&2
    failed=1
  fi
done

actual=$(sh "$decide" "$scratch/none")
[[ $actual == 13 ]] || { echo "FAIL: with no os-release, expected 13, got $actual" >&2; failed=1; }

((failed == 0)) && echo "ok: every os-release decides its release"
exit "$failed"
