#!/usr/bin/env bash
# Lists, for each folder of the program, the folders its sources include from, and fails if one
# includes from a folder it must not: the shell uses the windows, the windows use their rules,
# the toolkit and the assets, the rules use the numeric conversions and the words of an outcome,
# the toolkit those words alone, and nothing uses what sits above it.
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(numeric outcome assets toolkit cost download shell)
declare -A allowed=(
  [numeric]=""
  [outcome]=""
  [assets]=""
  [toolkit]="outcome"
  [cost]="numeric outcome toolkit assets"
  [download]="numeric outcome toolkit assets"
  [shell]="cost download toolkit assets numeric outcome"
)

# The folder that holds a header, or a .ui file compiled into it. A source's own .moc file is
# made from the source itself, so it is no include from anywhere.
home_of() {
  local header=$1 folder
  for folder in "${folders[@]}"; do
    [[ -e "$folder/$header" ]] && { echo "$folder"; return; }
    [[ "$header" == ui_*.h && -e "$folder/$(basename "${header#ui_}" .h).ui" ]] && {
      echo "$folder"
      return
    }
  done
  echo "?"
}

status=0
for folder in "${folders[@]}"; do
  used=()
  while read -r header; do
    home=$(home_of "$header")
    if [[ "$home" == "?" ]]; then
      echo "FAIL: $folder includes \"$header\", found in none of the program's folders" >&2
      status=1
      continue
    fi
    [[ "$home" == "$folder" ]] && continue
    [[ " ${used[*]} " == *" $home "* ]] || used+=("$home")
    if [[ " ${allowed[$folder]} " != *" $home "* ]]; then
      echo "FAIL: $folder includes \"$header\" from $home, which it must not use" >&2
      status=1
    fi
  done < <(grep -ho '^#include "[^"]*"' "$folder"/*.cpp "$folder"/*.h 2>/dev/null |
    sed 's/#include "\(.*\)"/\1/' | grep -v '\.moc$' | sort -u)
  printf '%-9s includes from: %s\n' "$folder" "${used[*]:-nothing}"
done

# The rules are standard C++ only: no Qt header in them.
if grep -l '#include <Q' numeric/*.{h,cpp} outcome/*.h cost/tariff.* download/download_time.* \
  2>/dev/null; then
  echo "FAIL: a rule includes a Qt header" >&2
  status=1
else
  echo "rules (numeric/, outcome/, cost/tariff.*, download/download_time.*) include no Qt header"
fi
exit $status
