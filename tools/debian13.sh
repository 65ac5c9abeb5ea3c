#!/usr/bin/env bash
# Runs a command of this tree, by default the test command, on a fresh Debian 13 (trixie): makes a
# root with mmdebstrap from the archive the machine's apt uses, copies the tree into it (what git
# tracks, and new files git does not ignore; no build), and runs the command there as root in a
# chroot with /proc, /sys, /dev, /dev/pts, /dev/shm and the cache below bound in. At the end, on
# failure too, whatever the command left running is ended, everything is unmounted and the root
# removed.
#
#   bash tools/debian13.sh                     # bash tools/test.sh on Debian 13
#   bash tools/debian13.sh bash tools/run.sh   # any other command of the tree
#   bash tools/debian13.sh --root DIR ...      # make the root in DIR, or use the one there, and keep it
#   bash tools/debian13.sh --release 12 ...    # a fresh Debian 12 (bookworm) instead
#
# The machine's cache of what tools/windows.sh makes once ($INTERNET_COST_CACHE, by default
# /var/cache/internet-cost) is bound into the root at the same place, so that a Qt for Windows
# made there is kept for the next run, as on the machine; each Qt's folder is named by its
# version, so Debian 12's and Debian 13's sit side by side.
#
# It needs root (or sudo) and about 3 GB under /var/tmp. It exits with the command's status, or
# ends by the signal that stopped it (Ctrl+C), after the same cleanup.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD

root=""
keep=false
release=13
while (($#)); do
  case $1 in
    --root) root=$(realpath -m "${2:?--root needs a folder}"); keep=true; shift 2 ;;
    --release) release=${2:?--release needs 12 or 13}; shift 2 ;;
    *) break ;;
  esac
done
case $release in
  12) codename=bookworm ;;
  13) codename=trixie ;;
  *) echo "debian13.sh: no Debian $release here; 12 or 13" >&2; exit 2 ;;
esac
(($#)) || set -- bash tools/test.sh

cache=$(realpath -m "${INTERNET_COST_CACHE:-/var/cache/internet-cost}")

if [[ $(id -u) -ne 0 ]]; then
  exec sudo -- env INTERNET_COST_CACHE="$cache" \
    bash "$tree/tools/debian13.sh" ${root:+--root "$root"} --release "$release" "$@"
fi

if ! command -v mmdebstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null
fi

# The root's sources: each Debian archive the machine's apt reads (apt itself parses the one-line
# and the deb822 files, skipping what it ignores), in the same suites of the wanted release, as
# tools/debian_sources.sh picks and names them.
root_sources() {
  local machine
  machine=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  apt-get indextargets --no-release-info --format '$(TARGET_OF) $(IDENTIFIER) $(REPO_URI) $(RELEASE)' 2>/dev/null |
    bash tools/debian_sources.sh "$codename" "$machine" \
      <(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(ORIGIN)' 2>/dev/null)
}

# apt's proxy settings of the machine, for mmdebstrap and for apt in the root after it.
proxy_options() {
  apt-config dump 2>/dev/null | grep -E '^Acquire::[a-z]+::Proxy' | grep -v ' "";$' | sed 's/;$//' || true
}

[[ -n $root ]] || root=$(mktemp -d "/var/tmp/internet-cost-debian$release.XXXXXX")

# Runs whatever happens before it: no step stops the ones after it, a process that ends by itself
# meanwhile is no failure, and a mount that stays busy is detached lazily. The root goes only
# once nothing is mounted under it. The script ends with the command's status, or, after Ctrl+C or
# a TERM, by that signal itself: bash goes on past a command that merely exits 130, so a calling
# script would run its next step.
signal=""
cleanup() {
  local status=$? pid mount
  local -a pids mounts
  set +e
  trap '' INT TERM
  for _ in {1..20}; do
    pids=()
    for pid in /proc/[0-9]*; do
      [[ $(readlink "$pid/root" 2>/dev/null) == "$root" ]] && pids+=("${pid#/proc/}")
    done
    ((${#pids[@]})) || break
    kill -KILL "${pids[@]}" 2>/dev/null
    sleep 0.2
  done
  # Every mount under the root, those the command made too, innermost first. /proc/mounts writes
  # a blank in a path as \040.
  mounts_under_root() {
    local mount
    while read -r _ mount _; do
      mount=$(printf '%b' "$mount")
      [[ $mount == "$root"/* ]] && echo "$mount"
    done </proc/mounts | LC_ALL=C sort -r
  }
  for _ in 1 2 3; do
    mapfile -t mounts < <(mounts_under_root)
    ((${#mounts[@]})) || break
    for mount in "${mounts[@]}"; do
      umount "$mount" 2>/dev/null || umount --lazy "$mount" 2>/dev/null
    done
  done
  mapfile -t mounts < <(mounts_under_root)
  if ((${#mounts[@]})); then
    echo "debian13.sh: still mounted, so $root stays: ${mounts[*]}" >&2
  elif ! $keep; then
    rm -rf --one-file-system "$root" || echo "debian13.sh: could not remove all of $root" >&2
  fi
  if [[ -n $signal ]]; then
    trap - "$signal"
    kill -"$signal" $$
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'signal=INT; exit 130' INT
trap 'signal=TERM; exit 143' TERM

if [[ ! -x $root/bin/bash ]]; then
  mapfile -t sources < <(root_sources)
  mapfile -t options < <(proxy_options)
  if ((${#sources[@]})); then
    echo "== making a Debian $release root in $root from: ${sources[*]}"
  else
    echo "== making a Debian $release root in $root from mmdebstrap's default archive (the machine's apt reads none of Debian's)"
  fi
  mmdebstrap --variant=apt --include=ca-certificates,locales,sudo \
    "${options[@]/#/--aptopt=}" "$codename" "$root" "${sources[@]}"
fi

bind() {
  mkdir -p "$root$2"
  mount "${@:3}" "$1" "$root$2"
}
bind proc /proc -t proc
bind sysfs /sys -t sysfs
bind /dev /dev --bind
bind /dev/pts /dev/pts --bind
bind /dev/shm /dev/shm --bind
mkdir -p "$cache"
bind "$cache" "$cache" --bind
cp /etc/resolv.conf "$root/etc/resolv.conf"

echo "== copying the tree into the root"
rm -rf "$root/src/internet-cost"
mkdir -p "$root/src/internet-cost"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
  tar --null -T - -cf - | tar -xf - -C "$root/src/internet-cost"

echo "== on Debian $release: $*"
# An X display of the machine is reached from the root through its abstract socket, so that the
# program can be opened there too (bash tools/debian13.sh bash tools/run.sh). A proxy in the
# environment goes along, as apt's own settings did through mmdebstrap.
chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 CI="${CI:-}" \
  INTERNET_COST_CACHE="$cache" \
  ${DISPLAY:+DISPLAY="$DISPLAY"} \
  ${http_proxy:+http_proxy="$http_proxy"} ${https_proxy:+https_proxy="$https_proxy"} \
  ${no_proxy:+no_proxy="$no_proxy"} \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c 'cd /src/internet-cost && exec "$@"' bash "$@"
