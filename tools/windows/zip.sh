#!/usr/bin/env bash
# The zip of the folder for Windows, made by tools/windows.sh. Sourced; it only defines functions.

# zip_folder FOLDER TIME: FOLDER.zip beside FOLDER, holding FOLDER itself as its one top folder, so
# that unpacking it anywhere makes one folder. The same files give the same zip byte for byte,
# whenever and wherever they were made: each file is given TIME and the same permissions, they
# go in by name, in UTC (a zip's times are local times), without the owner and the extra times
# zip would add.
zip_folder() {
  local folder=$1 time=$2 parent name
  parent=$(dirname "$folder")
  name=$(basename "$folder")
  chmod -R u=rwX,go=rX "$folder"
  find "$folder" -exec touch -h -d "@$time" {} +
  rm -f "$parent/$name.zip"
  (cd "$parent" && find "$name" | LC_ALL=C sort | TZ=UTC zip -X -q -@ "$name.zip")
}

# check_zip_shape ZIP: fails, naming what lies outside it, unless every entry of ZIP is inside one
# folder named as ZIP without its .zip, so that Windows' "Extract Here" makes that one folder.
check_zip_shape() {
  local zip=$1 top entries outside
  top=$(basename "$zip" .zip)/
  entries=$(unzip -Z1 "$zip") || { echo "$zip: unzip can not read it" >&2; return 1; }
  outside=$(awk -v top="$top" 'index($0, top) != 1' <<<"$entries" | head -n3 | paste -sd ' ')
  if [[ -n $outside ]]; then
    echo "$zip: entries outside its top folder $top: $outside" >&2
    return 1
  fi
  if ! grep -qvxF -e "$top" <<<"$entries"; then
    echo "$zip: nothing in $top" >&2
    return 1
  fi
}
