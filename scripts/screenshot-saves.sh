#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of what a lab meets when saving goes wrong, in German and English, made under a
# virtual X server with the real program: the read-only bar of a test another program holds,
# the message of a save to a full drive, and the recovery question after a killed program.
#   bash scripts/screenshot-saves.sh [OUTDIR]     (needs root for the small tmpfs)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
OUT=$(realpath -m "${1:-screenshots-saves}")
mkdir -p "$OUT"
# TERVALO_PROGRAM names a program built elsewhere; otherwise it is built here.
PROGRAM=${TERVALO_PROGRAM:-}
if [ -z "$PROGRAM" ]; then
  BUILD_DIR=$BUILD_DIR bash scripts/build.sh --target tervalo >/dev/null
  PROGRAM=$(realpath "$BUILD_DIR/bin/tervalo")
fi

WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  umount "$WORK/full" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

DISPLAY_NUMBER=97
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x800x24 >/dev/null 2>&1 &
PIDS+=($!)
export DISPLAY=":$DISPLAY_NUMBER"
sleep 1

wait_for() { # wait_for SECONDS COMMAND...
  local until=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -lt $until ] || { echo "timed out: $*" >&2; return 1; }
    sleep 0.3
  done
}
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1; }
has_window() { test -n "$(window_named "$1")"; }
shot() { import -window root "$OUT/$1.png"; echo "$OUT/$1.png"; }

for LANG_CODE in DEU ENG; do
  HOME_DIR="$WORK/home-$LANG_CODE"
  mkdir -p "$HOME_DIR"
  cp -r resources/. "$HOME_DIR"/
  sed -i "s/^Language=.*/Language=$LANG_CODE/" "$HOME_DIR/Language.ini"
  TEST="$HOME_DIR/Data/Mustermann, Max_2024_03_12.itf"
  cp "tests/data/mainwindow/Mustermann, Max_2024_03_12.itf" "$TEST"

  # 1. Two programs on one test: the second shows the read-only bar.
  "$PROGRAM" --home "$HOME_DIR" "$TEST" >/dev/null 2>&1 &
  FIRST=$!
  PIDS+=($FIRST)
  wait_for 20 test -e "$HOME_DIR/Data/.$(basename "$TEST").lock"
  "$PROGRAM" --home "$HOME_DIR" --screenshot "$OUT/readonly-bar-$LANG_CODE.png" "$TEST"
  echo "$OUT/readonly-bar-$LANG_CODE.png"
  kill "$FIRST"; wait "$FIRST" 2>/dev/null || true

  # 2. A save to a full drive: an imported test saved into a filled 256 KB tmpfs.
  mkdir -p "$WORK/full"
  mount -t tmpfs -o size=256k tmpfs "$WORK/full"
  "$PROGRAM" --home "$HOME_DIR" tests/data/cpet/ergometer_de.txt >/dev/null 2>&1 &
  PROG=$!
  PIDS+=($PROG)
  wait_for 20 has_window Tervalo
  sleep 2
  dd if=/dev/zero of="$WORK/full/filler" bs=4k >/dev/null 2>&1 || true
  # No window manager here: the keys go to the window that has the focus.
  xdotool windowfocus --sync "$(window_named '^Tervalo')"
  xdotool key ctrl+s
  wait_for 20 has_window 'speichern|Save'
  xdotool windowfocus --sync "$(window_named 'speichern|Save')"
  xdotool type --delay 20 "$WORK/full/Test.itf"
  xdotool key Return
  sleep 2
  shot "disk-full-$LANG_CODE"
  kill -9 "$PROG"; wait "$PROG" 2>/dev/null || true
  umount "$WORK/full"

  # 3. A program killed with unsaved changes; the next start offers them.
  export XDG_DATA_HOME="$WORK/userdata-$LANG_CODE"
  TERVALO_RECOVERY_SECONDS=1 "$PROGRAM" --home "$HOME_DIR" tests/data/cpet/ergometer_de.txt >/dev/null 2>&1 &
  PROG=$!
  PIDS+=($PROG)
  wait_for 30 sh -c "ls '$XDG_DATA_HOME'/Tervalo/Recovery/*.ini >/dev/null 2>&1"
  kill -9 "$PROG"; wait "$PROG" 2>/dev/null || true
  "$PROGRAM" --home "$HOME_DIR" >/dev/null 2>&1 &
  PROG=$!
  PIDS+=($PROG)
  sleep 4
  shot "recovery-question-$LANG_CODE"
  kill -9 "$PROG"; wait "$PROG" 2>/dev/null || true
  unset XDG_DATA_HOME
done
