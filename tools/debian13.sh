#!/usr/bin/env bash
# Runs a command of this tree, by default the test command, on a fresh Debian 13 (trixie): makes a
# root with mmdebstrap from Debian's archive, copies the tree into it (what git tracks, and new
# files git does not ignore; no build), and runs the command there as root in a chroot with /proc,
# /sys, /dev, /dev/pts and /dev/shm bound in. Everything is unmounted, and the root removed, at
# the end, on failure too.
#
#   bash tools/debian13.sh                     # bash tools/test.sh on Debian 13
#   bash tools/debian13.sh bash tools/run.sh   # any other command of the tree
#   bash tools/debian13.sh --root DIR ...      # make the root in DIR, or use the one there, and keep it
#
# It needs root (or sudo) and about 3 GB under /var/tmp.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD

mirror=http://deb.debian.org/debian
security=http://deb.debian.org/debian-security

root=""
keep=false
if [[ ${1:-} == --root ]]; then
  root=$(realpath -m "${2:?--root needs a folder}")
  keep=true
  shift 2
fi
(($#)) || set -- bash tools/test.sh

if [[ $(id -u) -ne 0 ]]; then exec sudo -- bash "$tree/tools/debian13.sh" ${root:+--root "$root"} "$@"; fi

if ! command -v mmdebstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null
fi

[[ -n $root ]] || root=$(mktemp -d /var/tmp/internet-cost-debian13.XXXXXX)
mounted=()

# Ends whatever the command left running in the root, then unmounts, innermost first.
cleanup() {
  local status=$?
  local pid
  for pid in /proc/[0-9]*; do
    [[ $(readlink "$pid/root" 2>/dev/null) == "$root" ]] && kill -KILL "${pid#/proc/}" 2>/dev/null
  done
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount --lazy "${mounted[i]}"
  done
  if ! $keep; then rm -rf --one-file-system "$root"; fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [[ ! -x $root/bin/bash ]]; then
  echo "== making a Debian 13 root in $root"
  mmdebstrap --variant=apt --include=ca-certificates,locales,sudo trixie "$root" \
    "deb $mirror trixie main" "deb $mirror trixie-updates main" \
    "deb $security trixie-security main"
fi

bind() {
  mkdir -p "$root$2"
  mount "${@:3}" "$1" "$root$2"
  mounted+=("$root$2")
}
bind proc /proc -t proc
bind sysfs /sys -t sysfs
bind /dev /dev --bind
bind /dev/pts /dev/pts --bind
bind /dev/shm /dev/shm --bind
cp /etc/resolv.conf "$root/etc/resolv.conf"

echo "== copying the tree into the root"
rm -rf "$root/src/internet-cost"
mkdir -p "$root/src/internet-cost"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
  tar --null -T - -cf - | tar -xf - -C "$root/src/internet-cost"

echo "== on Debian 13: $*"
# An X display of the machine is reached from the root through its abstract socket, so that the
# program can be opened there too (bash tools/debian13.sh bash tools/run.sh).
chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 CI="${CI:-}" \
  ${DISPLAY:+DISPLAY="$DISPLAY"} \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c 'cd /src/internet-cost && exec "$@"' bash "$@"
