#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the data-entry grid's popup with its undo and redo entries in use (German and
# English), made under Xvfb.
# Usage: scripts/screenshot-editpath.sh [OUTPUT_DIR]   (BUILD_DIR picks the build, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
OUT=$(realpath -m "${1:-$BUILD_DIR/screenshots}")
BUILD_DIR="$BUILD_DIR" bash scripts/build.sh --target mainwindow_test_editpath
mkdir -p "$OUT"
TERVALO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb TERVALO_HOME= \
  xvfb-run -a -s "-screen 0 1600x1100x24" "$BUILD_DIR/tests/mainwindow_test_editpath" screenshots
ls -1 "$OUT"/grid_popup_undo_*.png
