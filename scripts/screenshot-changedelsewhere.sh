#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the page "Testvergleiche" after one of its tests was removed by another
# workstation (German and English), made under Xvfb.
# Usage: scripts/screenshot-changedelsewhere.sh [OUTPUT_DIR]   (BUILD_DIR picks the build, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
OUT=$(realpath -m "${1:-$BUILD_DIR/screenshots}")
BUILD_DIR="$BUILD_DIR" bash scripts/build.sh --target mainwindow_test_changedelsewhere
mkdir -p "$OUT"
TERVALO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb TERVALO_HOME= \
  xvfb-run -a -s "-screen 0 1600x1100x24" "$BUILD_DIR/tests/mainwindow_test_changedelsewhere" screenshots
ls -1 "$OUT"/comparison-gone_*.png
