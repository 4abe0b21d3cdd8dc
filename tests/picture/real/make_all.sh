#!/usr/bin/env bash
# Makes every real picture again, and the manifest's lines for them.
set -euo pipefail
cd "$(dirname "$0")"
./make_screenshots.py
./make_pages.py
./make_prints.py
./make_drawn.py
./make_nogrid.py
./make_photos.py
./make_raytraced.py
