#!/usr/bin/env bash
# Validates the AppStream metadata at AppStream's most thorough. AppStream 1.0 (Debian 13) asks
# every application for a homepage, a warning that fails the metadata; the project has none yet,
# so that one finding is told and not failed. AppStream 0.16 (Debian 12) neither asks for one nor
# knows the finding's name, and would refuse to change it.
set -euo pipefail
metainfo=${1:?usage: check_metainfo.sh METAINFO}

version=$(appstreamcli --version | grep -o '[0-9][0-9.]*' | head -n1)
told_only=()
if [[ ${version%%.*} -ge 1 ]]; then told_only+=(--override=url-homepage-missing=info); fi
exec appstreamcli validate --no-net --pedantic "${told_only[@]}" "$metainfo"
