#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program, the tests and the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/ (SANITIZE_BUILD_DIR overrides), runs every fuzz
# target for a few seconds on its seeds and then the test suite there; any report of either
# sanitizer fails. Leaks in libraries outside the project that were reviewed are listed in
# tests/sanitizers/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${SANITIZE_BUILD_DIR:-build-sanitize}
source scripts/ccache.sh
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  # -O1 and line tables only: the sanitizers' reports need no more, and the build takes half as long.
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DTERVALO_SANITIZE=ON \
    -DTERVALO_BENCHMARKS=OFF "${LAUNCHER[@]}" >/dev/null
fi
cmake --build "$BUILD_DIR" -j "$(nproc)"

FUZZ_BUILD_DIR=$BUILD_DIR bash scripts/fuzz.sh --smoke

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
