#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the checks of .clang-tidy over the core folders (frame/, model/,
# evaluation/), or over the files given; exits non-zero when it reports anything.
#   bash scripts/tidy.sh                 the core folders
#   bash scripts/tidy.sh model/test.cpp  the files given
# clang-tidy needs a compile command for each file, which the build's batches do not give: it
# reads those of TIDY_BUILD_DIR (default build-tidy/), configured for clang file by file without
# precompiled headers and never built. (A window file that includes its own .moc needs that
# library's moc step first: cmake --build build-tidy --target <library>_autogen.)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${TIDY_BUILD_DIR:-build-tidy}
if [ ! -f "$BUILD_DIR/compile_commands.json" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERVALO_UNITY_BUILD=OFF \
    -DTERVALO_PRECOMPILED_HEADERS=OFF -DTERVALO_BENCHMARKS=OFF >/dev/null
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'frame/*.cpp' 'model/*.cpp' 'evaluation/*.cpp' | grep -v '/ui/')
fi
echo "clang-tidy: ${#files[@]} files"
# The counts of warnings in system headers that clang-tidy leaves out are dropped from the output.
printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$BUILD_DIR" --quiet --warnings-as-errors='*' \
    --extra-arg=-Wno-unknown-warning-option 2>&1 |
  { grep -v 'warnings\? generated\.$' || true; }
echo "clang-tidy: clean"
