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

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"

# The Debian package made from this build holds everything an installation needs.
PACKAGE_BUILD_DIR="$BUILD_DIR" bash scripts/package.sh

# One clang build with AddressSanitizer and UndefinedBehaviorSanitizer: every fuzz target for a
# few seconds on its seeds, then the whole suite once more.
bash scripts/test-sanitize.sh
