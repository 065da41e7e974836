#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a function of the core or window folders is called by nothing (cppcheck's
# unusedFunction check). The program, tervalo-cli, the tests, the benchmarks and the fuzz
# targets all count as callers. Headers are checked too, so inline members are found.
# scripts/unused.supp lists the reviewed findings that are called from outside the sources
# (overrides that Qt or QCustomPlot call), one "file function" a line.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v cppcheck >/dev/null || { echo "unused.sh: cppcheck is missing (bash scripts/setup.sh)" >&2; exit 1; }
checked='^(frame|model|evaluation|devices|protocols|report|charts|diagrams|mainwindow)/'
# The analysis of each file is kept there and redone only when the file changed; with it the
# check runs on all cores (cppcheck still prints that -j disables the check: it does not).
cache="${BUILD_DIR:-build}/cppcheck"
mkdir -p "$cache"
files=$(mktemp)
found=$(mktemp)
trap 'rm -f "$files" "$found"' EXIT
git ls-files -- '*.cpp' '*.h' | grep -E "$checked|^(app|tests|bench|fuzz)/" >"$files"
# Only the first configuration of each file: the sources know no platform branches that hide
# a caller.
cppcheck --enable=unusedFunction --quiet --language=c++ --std=c++17 --library=qt --max-configs=1 -I . \
  -j "$(nproc)" --cppcheck-build-dir="$cache" --template='{id} {file} {line} {message}' --file-list="$files" 2>&1 |
  awk '$1 == "unusedFunction" { print }' >"$found"
# "unusedFunction FILE LINE The function 'NAME' is never used." -> "FILE NAME LINE"
findings=$(sed -E "s/^unusedFunction ([^ ]+) ([0-9]+) The function '([^']+)'.*/\1 \3 \2/" "$found" |
  grep -E "$checked" |
  awk 'NR == FNR { sub(/#.*/, ""); if (NF == 2) known[$1 " " $2] = 1; next } !(($1 " " $2) in known)' \
    scripts/unused.supp - || true)
if [ -n "$findings" ]; then
  echo "$findings" | awk '{ print "unused.sh: " $1 ":" $3 ": " $2 " is called by nothing" }' >&2
  echo "unused.sh: remove what nothing calls, or list an override that Qt calls in scripts/unused.supp" >&2
  exit 1
fi
echo "unused.sh: $(wc -l <"$files") files, no function without a caller"
