#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets in build-fuzz/ and runs them.
#   scripts/fuzz.sh --smoke            every target for a few seconds (the test command does this
#                                      in its sanitizer build: FUZZ_BUILD_DIR=build-sanitize)
#   scripts/fuzz.sh TARGET SECONDS     one target for a long run by hand (builds only it)
#   FUZZ_BUILD_DIR=dir                 another build folder, e.g. one per engineer
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
source scripts/ccache.sh
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DTERVALO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "${LAUNCHER[@]}" >/dev/null
fi
# The build's output is kept out of the way but shown when the build fails.
build_log=$(mktemp)
if [ "${1:-}" = "--smoke" ]; then
  cmake --build "$BUILD_DIR" -j "$(nproc)" >"$build_log" 2>&1 || { grep -A20 -E 'error|FAILED' "$build_log" | head -80; exit 1; }
else
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$1" >"$build_log" 2>&1 || { grep -A20 -E 'error|FAILED' "$build_log" | head -80; exit 1; }
fi
rm -f "$build_log"

run_target() {
  local name=$1 seconds=$2
  local corpus=fuzz/corpus/${name#fuzz_}
  local work
  work=$(mktemp -d)
  mkdir -p "$corpus"
  echo "fuzz: $name for ${seconds}s"
  # The first undefined behaviour or leak stops the run and counts as a finding.
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$BUILD_DIR/fuzz/$name" -max_total_time="$seconds" -print_final_stats=0 \
    -artifact_prefix="$work/" "$work" "$corpus" 2>"$work/log" || { tail -50 "$work/log"; return 1; }
  rm -rf "$work"
}

if [ "${1:-}" = "--smoke" ]; then
  shopt -s nullglob
  for bin in "$BUILD_DIR"/fuzz/fuzz_*; do
    [ -f "$bin" ] && [ -x "$bin" ] || continue   # skip the moc folders beside the targets
    run_target "$(basename "$bin")" 3
  done
else
  run_target "$1" "${2:-600}"
fi
