#!/usr/bin/env bash
# Runs a Windows program of this project's build under Wine: the tests' runner (ctest's emulator)
# and the end-to-end test call it.
#
#   WINEPREFIX=DIR INTERNET_COST_WINE_DLLS=DIR:DIR... wine-run.sh PROGRAM.exe [ARGUMENT...]
#
# INTERNET_COST_WINE_DLLS names, as Unix folders, where the program's libraries are found when they
# are not beside it (Qt's and the compiler runtime's, for the tests). Qt settings for the program
# go in as WINEQT_X: Wine hands those on as QT_X and keeps the Linux side's QT_X to itself.
# A prefix made through it (wine-run.sh wineboot --init) holds only what a Windows would.
set -euo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
# A new prefix would offer to download Mono and Gecko, which the program needs neither of.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Qt writes its messages, Qt Test's among them, to the debugger rather than to standard error on
# Windows unless told otherwise.
export WINEQT_FORCE_STDERR_LOGGING=1
# Wine would hand the program every font of the Linux side, Liberation Sans among them, and a
# prefix keeps what it was first handed: the program must draw with the copy it carries, as on a
# Windows, which has none of them. Every Wine process of the prefix is started so.
FONTCONFIG_FILE="$(cd "$(dirname "$0")" && pwd)/no-host-fonts.conf"
export FONTCONFIG_FILE

if [[ -n ${INTERNET_COST_WINE_DLLS:-} ]]; then
  path=""
  IFS=: read -r -a folders <<<"$INTERNET_COST_WINE_DLLS"
  for folder in "${folders[@]}"; do path+="${path:+;}Z:${folder//\//\\}"; done
  export WINEPATH="$path"
fi
exec wine "$@"
