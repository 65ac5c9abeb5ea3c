#!/usr/bin/env bash
# Installs what is missing, builds the program and opens its cost window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release --target internet-cost
exec build/release/shell/internet-cost
