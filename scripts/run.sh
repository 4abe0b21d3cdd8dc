#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
install_missing "${PROGRAM_PACKAGES[@]}"
cmake --preset release
cmake --build --preset release
exec ./build/release/ui/masumeyomi
