#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A picture of the main window with a realistic test loaded, made under a virtual X server:
#   bash scripts/screenshot.sh [OUT.png]      (BUILD_DIR as for scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
OUT=$(realpath -m "${1:-screenshot.png}")
BUILD_DIR=$BUILD_DIR bash scripts/build.sh --target tervalo >/dev/null

# A program folder of its own, so the shot starts from the shipped state.
HOME_DIR=$(mktemp -d)
trap 'rm -rf "$HOME_DIR"' EXIT
cp -r resources/. "$HOME_DIR"/
TEST="$HOME_DIR/Data/Mustermann, Max_2024_03_12.itf"
cp "tests/data/mainwindow/Mustermann, Max_2024_03_12.itf" "$TEST"

xvfb-run -a -s "-screen 0 1280x800x24" \
  "$BUILD_DIR/bin/tervalo" --home "$HOME_DIR" --screenshot "$OUT" "$TEST"
echo "$OUT"
