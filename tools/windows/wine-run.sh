#!/usr/bin/env bash
# Runs a Windows program of this project's build under Wine: the tests' runner (ctest's emulator)
# and the end-to-end test call it.
#
#   WINEPREFIX=DIR INTERNET_COST_WINE_DLLS=DIR:DIR... wine-run.sh PROGRAM.exe [ARGUMENT...]
#
# INTERNET_COST_WINE_DLLS names, as Unix folders, where the program's libraries are found when they
# are not beside it (Qt's and the compiler runtime's, for the tests). Qt settings for the program
# go in as WINEQT_X: Wine hands those on as QT_X and keeps the Linux side's QT_X to itself.
set -euo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
# A new prefix would offer to download Mono and Gecko, which the program needs neither of.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Qt writes its messages, Qt Test's among them, to the debugger rather than to standard error on
# Windows unless told otherwise.
export WINEQT_FORCE_STDERR_LOGGING=1

if [[ -n ${INTERNET_COST_WINE_DLLS:-} ]]; then
  path=""
  IFS=: read -r -a folders <<<"$INTERNET_COST_WINE_DLLS"
  for folder in "${folders[@]}"; do path+="${path:+;}Z:${folder//\//\\}"; done
  export WINEPATH="$path"
fi
exec wine "$@"
