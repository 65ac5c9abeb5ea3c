#!/usr/bin/env bash
# Draws the scalable icon at 256 pixels with librsvg and compares it with the 256-pixel image:
# the root mean square of their difference must stay under 1 % of full scale, which the smoothing
# of the edges keeps well under and any change of shape, place or colour in one of them exceeds.
set -euo pipefail

icons=${1:?usage: compare_scalable_icon.sh ICONS-FOLDER}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

rsvg-convert -w 256 -h 256 "$icons/scalable/internet-cost.svg" -o "$scratch/scalable.png"
# compare prints the error in the sample's units and, in brackets, as a fraction of full scale.
error=$(compare -metric RMSE "$icons/256x256/internet-cost.png" "$scratch/scalable.png" null: 2>&1 |
  sed -n 's/.*(\(.*\)).*/\1/p') || true
[[ -n "$error" ]] || { echo "FAIL: compare gave no figure" >&2; exit 1; }
echo "root mean square difference: $error of full scale"
awk -v e="$error" 'BEGIN { exit !(e < 0.01) }' ||
  { echo "FAIL: the scalable icon is not the 256-pixel image's motif" >&2; exit 1; }
