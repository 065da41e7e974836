#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence line at the top of every source, build and script file that lacks it
# (idempotent); scripts/check-licence.sh checks it.
set -euo pipefail
cd "$(dirname "$0")/.."
line='SPDX-License-Identifier: GPL-3.0-or-later'
git ls-files -- '*.cpp' '*.h' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' '*.sh' '.ci/run' \
  | grep -v -E '^(tests/data|fuzz/corpus|resources)/' | while IFS= read -r f; do
  head -3 "$f" | grep -qF "$line" && continue
  case "$f" in
    *.cpp|*.h) sed -i "1i // $line" "$f" ;;
    *.sh|.ci/run)
      if head -1 "$f" | grep -q '^#!'; then sed -i "1a # $line" "$f"; else sed -i "1i # $line" "$f"; fi ;;
    *) sed -i "1i # $line" "$f" ;;
  esac
done
