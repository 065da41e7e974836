#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the reports: every shipped template rendered by tervalo-cli to PDF and each page
# turned into a PNG with pdftoppm, and the report window with its preview under Xvfb.
# Usage: scripts/screenshot-report.sh [OUTPUT_DIR]   (BUILD_DIR picks the build, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
OUT=$(realpath -m "${1:-$BUILD_DIR/screenshots/report}")
BUILD_DIR="$BUILD_DIR" bash scripts/build.sh --target tervalo-cli --target report_test_printform >/dev/null
mkdir -p "$OUT"

# A program folder of its own with an institute and a logo, so the shots show a lab's report.
HOME_DIR=$(mktemp -d)
trap 'rm -rf "$HOME_DIR"' EXIT
cp -r resources/. "$HOME_DIR"/
convert -size 400x140 xc:white -fill '#1F4E79' -draw 'roundrectangle 4,4 136,136 18,18' \
  -fill white -font DejaVu-Sans-Bold -pointsize 64 -draw 'text 30,98 "SM"' \
  -fill '#1F4E79' -pointsize 30 -draw 'text 152,62 "Sportmedizin"' -draw 'text 152,104 "Freiburg"' \
  "$HOME_DIR/Mapdata/logo.png" 2>/dev/null || true
cat > "$HOME_DIR/Setup.ini" <<INI
[General]
LogoPath=$HOME_DIR/Mapdata/logo.png
[Customer]
Institute=Institut für Sport- und Leistungsmedizin
Department=Leistungsdiagnostik
Street=Hugstetter Straße 55
ZIPCity=79106 Freiburg
PhoneFax=Tel. 0761 270-0 · diagnostik@example.org
INI

CLI="$BUILD_DIR/bin/tervalo-cli"
MAX="$HOME_DIR/Data/Mustermann, Max_2024_03_12.itf"
PAUL="$HOME_DIR/Data/Mustermann, Paul_2024_06_03.itf"
render() { # name, args...
  local name=$1; shift
  "$CLI" --home "$HOME_DIR" report "$@" -o "$OUT/$name.pdf"
  pdftoppm -r 80 -png "$OUT/$name.pdf" "$OUT/$name"
}
render single1-DEU "$MAX" --lang DEU --template "Einzelbericht 1 Seite"
render single2-DEU "$MAX" --lang DEU --template "Einzelbericht 2 Seiten"
render compare-DEU "$MAX" "$PAUL" --lang DEU
render single1-ENG "$MAX" --lang ENG --template "Single report 1 page"
render single2-ENG "$MAX" --lang ENG --template "Single report 2 pages"
render compare-ENG "$MAX" "$PAUL" --lang ENG

TERVALO_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb TERVALO_HOME= \
  xvfb-run -a -s "-screen 0 1600x1100x24" "$BUILD_DIR/tests/report_test_printform" previewPagesAndPdf >/dev/null
ls -1 "$OUT"/*.png
