#!/usr/bin/env bash
# Draws the README's picture afresh with the built program and holds the committed one to it, so
# that the README never shows an older program than the one built.
#
# The committed picture is drawn on Debian 12, the release this tree is developed and first tested
# on, and must match there pixel for pixel. Elsewhere Fusion draws scroll bars differently (Qt 6.8:
# an outline, arrows a pixel shorter) and everything else alike, so there the two scroll bars of
# the download window are left out of the comparison.
#
# usage: readme_picture.sh PATH-TO-internet-cost COMMITTED.png
set -euo pipefail

program=${1:?usage: readme_picture.sh PATH-TO-internet-cost COMMITTED.png}
committed=${2:?usage: readme_picture.sh PATH-TO-internet-cost COMMITTED.png}
here=$(cd "$(dirname "$0")" && pwd)
tools=$here/../../tools
made_on=12
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

bash "$tools/program_picture.sh" "$program" "$scratch/fresh.png"

size() { identify -format '%wx%h' "$1"; }
keep_for_review() {
  local kept="${TMPDIR:-/tmp}/internet-cost-readme-picture.png"
  cp "$scratch/fresh.png" "$kept"
  echo "the picture as the program draws it now: $kept" >&2
  echo "to take it: bash tools/program_picture.sh $program doc/program.png (on Debian $made_on)" >&2
}

if [[ $(size "$committed") != $(size "$scratch/fresh.png") ]]; then
  echo "FAIL: the committed picture is $(size "$committed"), the program draws $(size "$scratch/fresh.png")" >&2
  keep_for_review
  exit 1
fi

release=$(sh "$tools/debian_release.sh")
masks=()
if [[ $release != "$made_on" ]]; then
  # The download window is the right-hand one, 331 wide; its scroll bars lie at (160, 16) and
  # (160, 96), 145 x 17, in its layout.
  left=$(($(identify -format '%w' "$committed") - 331))
  for top in 16 96; do
    masks+=(-draw "rectangle $((left + 160)),$top $((left + 160 + 144)),$((top + 16))")
  done
  echo "on Debian $release, the picture is compared outside the download window's scroll bars"
fi
# Prints in how many pixels FIRST and SECOND differ, outside the masks, and keeps where they differ
# in $scratch/difference.png; fails where any does.
differing_pixels() {
  local picture source
  for picture in first second; do
    source=$1
    [[ $picture == second ]] && source=$2
    convert "$source" -fill magenta "${masks[@]}" "$scratch/$picture-compared.png"
  done
  compare -metric AE "$scratch/first-compared.png" "$scratch/second-compared.png" \
    "$scratch/difference.png" 2>&1
}

# The comparison proves on every run that it can fail: a copy of the committed picture with one
# pixel of the cost window changed must differ from it in that one pixel. (A point drawn, since
# ImageMagick 7, Debian 13's, would negate the whole picture for -region ... -negate.)
colour=red
[[ $(convert "$committed" -format '%[hex:p{20,20}]' info:) == FF0000* ]] && colour=blue
convert "$committed" -fill "$colour" -draw "point 20,20" "$scratch/one-pixel-changed.png"
if differing=$(differing_pixels "$committed" "$scratch/one-pixel-changed.png") ||
  [[ $differing != 1 ]]; then
  echo "FAIL: the comparison finds $differing pixels, not 1, between the committed picture and a copy with one pixel changed" >&2
  exit 1
fi

if differing=$(differing_pixels "$committed" "$scratch/fresh.png"); then
  echo "ok: the README's picture is what the program draws"
  exit 0
fi
echo "FAIL: $differing pixels of the README's picture differ from what the program draws" >&2
cp "$scratch/difference.png" "${TMPDIR:-/tmp}/internet-cost-readme-picture-difference.png"
echo "where they differ: ${TMPDIR:-/tmp}/internet-cost-readme-picture-difference.png" >&2
keep_for_review
exit 1
