#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the checks of .clang-tidy over the core folders (frame/, model/,
# evaluation/), or over the files given; exits non-zero when it reports anything.
#   bash scripts/tidy.sh                 the core folders
#   bash scripts/tidy.sh model/test.cpp  the files given
# Reads the compile commands of BUILD_DIR (default build/), configuring it when needed.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/compile_commands.json" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'frame/*.cpp' 'model/*.cpp' 'evaluation/*.cpp' | grep -v '/ui/')
fi
echo "clang-tidy: ${#files[@]} files"
# The compile commands carry GCC-only warning options that clang does not know. The counts of
# warnings in system headers that clang-tidy leaves out are dropped from the output.
printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$BUILD_DIR" --quiet --warnings-as-errors='*' \
    --extra-arg=-Wno-unknown-warning-option 2>&1 |
  { grep -v 'warnings\? generated\.$' || true; }
echo "clang-tidy: clean"
