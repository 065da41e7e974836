#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything (program, tests, benchmarks, fuzz targets) and
# runs the whole test suite; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
export BUILD_DIR=${BUILD_DIR:-build}
# A warning is an error here: the tree builds without any.
export TERVALO_WERROR=ON
bash scripts/setup.sh
# Every source, build and script file carries its licence line.
bash scripts/check-licence.sh
# The C++ sources keep the house style of .clang-format.
bash scripts/format.sh --check
# Every function of the core and the windows has a caller.
bash scripts/unused.sh
bash scripts/build.sh

# Fuzz targets: built with clang and libFuzzer, each run for a few seconds on its seeds.
bash scripts/fuzz.sh --smoke

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"

# The Debian package made from this build holds everything an installation needs.
PACKAGE_BUILD_DIR="$BUILD_DIR" bash scripts/package.sh

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
bash scripts/test-sanitize.sh
