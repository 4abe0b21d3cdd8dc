#!/usr/bin/env bash
# Builds the Debian package from the release build: build/release/masumeyomi_0.10_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
install_missing "${PROGRAM_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
cmake --preset release
cmake --build --preset release
cd build/release
cpack -G DEB
