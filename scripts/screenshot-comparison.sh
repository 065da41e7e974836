#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the page "Testvergleiche" with three tests of one athlete over a season (German
# and English), of the training-plan editor and of the speed converter, made under Xvfb.
# Usage: scripts/screenshot-comparison.sh [OUTPUT_DIR]   (BUILD_DIR picks the build, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
OUT=$(realpath -m "${1:-$BUILD_DIR/screenshots}")
BUILD_DIR="$BUILD_DIR" bash scripts/build.sh --target mainwindow_test_comparison mainwindow_test_planediting
mkdir -p "$OUT"
for test in mainwindow_test_comparison mainwindow_test_planediting; do
  TERVALO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb TERVALO_HOME= \
    xvfb-run -a -s "-screen 0 1600x1100x24" "$BUILD_DIR/tests/$test" screenshots
done
ls -1 "$OUT"/comparison_*.png "$OUT"/tbeditor_*.png "$OUT"/speedconverter_*.png
