#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats the C++ sources of the repository with .clang-format.
#   bash scripts/format.sh           formats every tracked .cpp and .h in place
#   bash scripts/format.sh --check   changes nothing; lists what is not formatted and fails
#   bash scripts/format.sh FILE…     formats the files given
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
if [ "$check" = 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format --dry-run --Werror ||
    { echo "format: run bash scripts/format.sh to format the files above"; exit 1; }
  echo "format: ${#files[@]} files formatted"
else
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format -i
fi
