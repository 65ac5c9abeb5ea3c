#!/usr/bin/env bash
# Installs what building and running need and the machine lacks (none of the test stack), builds
# the program alone and opens its cost window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release --target internet-cost
exec build/release/shell/internet-cost
