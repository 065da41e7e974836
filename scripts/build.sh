#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Tervalo in build/ (BUILD_DIR overrides).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
source scripts/ccache.sh
# TERVALO_WERROR=ON in the environment turns warnings into errors (the test command sets it).
OPTIONS=()
[ -n "${TERVALO_WERROR:-}" ] && OPTIONS=(-DTERVALO_WERROR="$TERVALO_WERROR")
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ ${#OPTIONS[@]} -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" "${OPTIONS[@]}" >/dev/null
fi
cmake --build "$BUILD_DIR" -j "$JOBS" "$@"
