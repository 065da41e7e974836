#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the three visible diagram pages (Laktatdiagnostik, Lastdarstellung, Bewertung) with a
# cycling and a running test under Xvfb and saves the main window as PNG files.
# Usage: scripts/screenshot-diagrams.sh [OUTPUT_DIR]   (BUILD_DIR picks the build, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
OUT=$(realpath -m "${1:-$BUILD_DIR/screenshots}")
BUILD_DIR="$BUILD_DIR" bash scripts/build.sh --target diagrams_test_screenshots
mkdir -p "$OUT"
TERVALO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb TERVALO_HOME= \
  xvfb-run -a -s "-screen 0 1600x1100x24" "$BUILD_DIR/tests/diagrams_test_screenshots"
ls -1 "$OUT"/*.png
