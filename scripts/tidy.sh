#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the checks of .clang-tidy over the core folders (frame/, model/,
# evaluation/), or over the files given; exits non-zero when it reports anything.
#   bash scripts/tidy.sh                 the core folders
#   bash scripts/tidy.sh model/test.cpp  the files given
# clang-tidy needs a compile command for each file, which the build's batches do not give: it
# reads those of TIDY_BUILD_DIR (default build-tidy/), configured file by file without
# precompiled headers; only the moc files are generated there, nothing is compiled.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${TIDY_BUILD_DIR:-build-tidy}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERVALO_UNITY_BUILD=OFF -DCMAKE_AUTOGEN_ORIGIN_DEPENDS=OFF \
    -DTERVALO_PRECOMPILED_HEADERS=OFF -DTERVALO_BENCHMARKS=OFF >/dev/null
fi
mapfile -t autogen < <(ninja -C "$BUILD_DIR" -t targets all | sed -n 's/^\(tervalo_[a-z]*_autogen\): .*/\1/p')
cmake --build "$BUILD_DIR" --target "${autogen[@]}" >/dev/null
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
