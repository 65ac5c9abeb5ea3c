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
# Debian 12's Wine 8.0 ships no preloader to hold Windows' fixed addresses before Linux lays the
# process out: its loader is linked at 0x7d000000, and the kernel puts the loader's heap anywhere in
# the 1 GiB above it. Where the heap, a few hundred KiB at that moment, holds the page of the shared
# user data at 0x7ffe0000, Wine ends the start at once with status 1 (virtual_alloc_first_teb in
# dlls/ntdll/unix/virtual.c: "failed to map the shared user data: c0000018", an error
# WINEDEBUG=-all keeps quiet): one start in some thousands (1 in 8000 here, under load). Without
# address randomisation the heap follows the loader, far below.
exec setarch "$(uname -m)" --addr-no-randomize wine "$@"
