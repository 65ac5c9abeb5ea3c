#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a release build with warnings
# as errors, and a clang build under AddressSanitizer and UndefinedBehaviorSanitizer that also
# runs the fuzz targets for a bounded number of inputs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh test

for preset in ci sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset tests"
  ctest --preset "$preset"
done
