#!/usr/bin/env bash
# Installs what is missing, builds everything (program, tests, benchmarks, fuzz targets) and
# runs the whole test suite; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
bash scripts/setup.sh
bash scripts/build.sh

# Fuzz targets: built with clang and libFuzzer, each run for a few seconds on its seeds.
bash scripts/fuzz.sh --smoke

cd build
ctest --output-on-failure -j "$(nproc)"
