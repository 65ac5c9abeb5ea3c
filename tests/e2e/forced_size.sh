# shellcheck shell=bash disable=SC2154
# Checks, shared by the tests under window managers that force a size on a window, on
# screenshots of the whole screen: a window given another size shows its design whole, at its own
# size, centred in its area, black around it; back at its design size it shows what it showed
# before. Sourced; the caller defines fail, screenshot NAME (the whole screen as NAME.png in
# $shots) and area ID (the window's client area on the screen: x y width height).

# Pixels that may differ between two pictures of the same window: the text cursor of the box with
# the focus blinks, and is drawn in one and not in the other.
cursor_pixels=40

differing_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1 || true
}

# The brightest channel of any pixel in a part of a picture: 0 where all of it is black.
brightest() {
  local picture=$1 width=$2 height=$3 x=$4 y=$5
  convert "$picture" -crop "${width}x${height}+${x}+${y}" +repage -format '%[max]' info:
}

# The window as it shows at its design size, for the pictures taken later to be held against:
# taken again until two in a row agree, so that a window still being placed or painted is not it.
take_reference() {
  local id=$1 name=$2 x y width height last=""
  for _ in $(seq 40); do
    read -r x y width height < <(area "$id")
    screenshot "$name"
    convert "$shots/$name.png" -crop "${width}x${height}+${x}+${y}" +repage "$shots/$name-window.png"
    if [[ -n $last ]] && (($(differing_pixels "$last" "$shots/$name-window.png") <= cursor_pixels)); then
      echo "$width $height"
      return 0
    fi
    last=$shots/$name-previous.png
    cp "$shots/$name-window.png" "$last"
    sleep 0.1
  done
  fail "$name: the window did not settle"
}

# One look at a forced window: an error message and false where it is not yet as it should be.
# With "compositor" last, the window's surface kept its design size and the compositor, not the
# program, draws around it: only the centring is checked.
forced_once() {
  local id=$1 name=$2 design_width=$3 design_height=$4 reference=$5 around=${6:-black}
  local x y width height left top differing
  read -r x y width height < <(area "$id")
  if ((width == design_width && height == design_height)); then
    echo "the window kept its design size ${width}x${height}: no size was forced"
    return 1
  fi
  screenshot "$name"
  # Where the area is smaller than the design, the design keeps its top or left edge.
  left=$((x + (width > design_width ? (width - design_width) / 2 : 0)))
  top=$((y + (height > design_height ? (height - design_height) / 2 : 0)))
  # A compositor may round half a pixel the other way.
  local nudges="0,0" nudge
  [[ $around == compositor ]] && nudges="0,0 1,0 0,1 1,1"
  for nudge in $nudges; do
    convert "$shots/$name.png" -crop \
      "${design_width}x${design_height}+$((left + ${nudge%,*}))+$((top + ${nudge#*,}))" +repage \
      "$shots/$name-design.png"
    differing=$(differing_pixels "$shots/$name-design.png" "$reference")
    ((differing > cursor_pixels)) || break
  done
  if ((differing > cursor_pixels)); then
    echo "in ${width}x${height} the design centred at $left,$top differs from the design in $differing pixels"
    return 1
  fi
  if [[ $around == compositor ]]; then
    echo "ok: $name: ${width}x${height} at $x,$y shows the design centred at $((left + ${nudge%,*})),$((top + ${nudge#*,})), drawn there by the compositor"
    return 0
  fi
  local band bw bh bx by
  for band in \
    "$width $((top - y)) $x $y" \
    "$width $((y + height - top - design_height)) $x $((top + design_height))" \
    "$((left - x)) $height $x $y" \
    "$((x + width - left - design_width)) $height $((left + design_width)) $y"; do
    read -r bw bh bx by <<<"$band"
    ((bw > 0 && bh > 0)) || continue
    if [[ $(brightest "$shots/$name.png" "$bw" "$bh" "$bx" "$by") != 0 ]]; then
      echo "in ${width}x${height} the ${bw}x${bh} band at $bx,$by around the design is not black"
      return 1
    fi
  done
  echo "ok: $name: ${width}x${height} at $x,$y shows the design centred at $left,$top on black"
}

# One look at a window back at its design size: the same picture as before it was forced.
back_once() {
  local id=$1 name=$2 design_width=$3 design_height=$4 reference=$5
  local x y width height differing
  read -r x y width height < <(area "$id")
  if ((width != design_width || height != design_height)); then
    echo "the window is ${width}x${height}, not back at its design size"
    return 1
  fi
  screenshot "$name"
  convert "$shots/$name.png" -crop "${width}x${height}+${x}+${y}" +repage "$shots/$name-window.png"
  differing=$(differing_pixels "$shots/$name-window.png" "$reference")
  if ((differing > cursor_pixels)); then
    echo "back at its design size the window differs from before in $differing pixels"
    return 1
  fi
  echo "ok: $name: back at ${width}x${height} at $x,$y, as it was"
}

# A window manager takes its time to place and the program to paint: each look is tried again
# for a few seconds before the last message is the failure.
expect() {
  local check=$1 message
  shift
  for _ in $(seq 40); do
    if message=$("$check" "$@"); then
      echo "$message"
      return 0
    fi
    sleep 0.25
  done
  fail "$2: $message"
}
