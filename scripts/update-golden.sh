#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes tests/data/golden/ again: tervalo-cli evaluate --json --curves of every example test in
# resources/Data/ and --json --methods --model N of one of them for each model, with the program folder a fresh copy of resources/. Run it only after an
# intended change of the evaluation, and read the diff before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/build.sh --target tervalo-cli
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cp -r resources/. "$home/"
cli=$PWD/$BUILD_DIR/bin/tervalo-cli
for test in resources/Data/*.itf; do
  name=$(basename "$test" .itf)
  (cd resources/Data && "$cli" --home "$home" evaluate --json --curves "$name.itf") >"tests/data/golden/$name.json"
done
# Every threshold model and the literature methods, on one example.
for model in 0 1 2 3 4; do
  name="Mustermann, Max_2024_03_12"
  (cd resources/Data && "$cli" --home "$home" evaluate --json --methods --model $model "$name.itf") \
    >"tests/data/golden/$name.model$model.json"
done
echo "update-golden.sh: $(ls tests/data/golden/*.json | wc -l) files written"
