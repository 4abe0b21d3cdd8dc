#!/usr/bin/env bash
# Builds and runs every test: the optimised build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer. The optimised suite runs last,
# so the run closes with its summary.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
install_missing "${PROGRAM_PACKAGES[@]}" libgtest-dev libbenchmark-dev xvfb xauth libx11-dev

cmake --preset asan
cmake --build --preset asan
ctest --preset asan

cmake --preset ci
cmake --build --preset ci
ctest --preset ci
