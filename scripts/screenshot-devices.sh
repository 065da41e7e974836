#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the device windows (analyser reader, import, CPET export, V-slope) with real data,
# in German and English, made under a virtual X server:
#   bash scripts/screenshot-devices.sh DIR      (BUILD_DIR as for scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
OUT=$(realpath -m "${1:-screenshots}")
BUILD_DIR=$BUILD_DIR bash scripts/build.sh --target devices_test_importform >/dev/null
mkdir -p "$OUT"
for lang in "" ENG; do
  TERVALO_SCREENSHOT_DIR="$OUT" TERVALO_SCREENSHOT_LANG="$lang" TERVALO_HOME= LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x900x24" "$BUILD_DIR/tests/devices_test_importform" windowsWithRealData importWindowWithCpetExportAndFitFile analyserWindowInEachState >/dev/null
done
ls "$OUT"
