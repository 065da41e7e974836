#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source, build or script file of the repository lacks its licence line
# (scripts/add-licence.sh adds it: "SPDX-License-Identifier: GPL-3.0-or-later" near the top).
set -euo pipefail
cd "$(dirname "$0")/.."
line='SPDX-License-Identifier: GPL-3.0-or-later'
missing=0
while IFS= read -r f; do
  if ! head -3 "$f" | grep -qF "$line"; then
    echo "check-licence.sh: $f lacks \"$line\"" >&2
    missing=1
  fi
done < <(git ls-files -- '*.cpp' '*.h' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' '*.sh' '.ci/run' \
           | grep -v -E '^(tests/data|fuzz/corpus|resources)/')
exit "$missing"
