#!/usr/bin/env bash
# Runs one scenario script headless. A script named NAME.run2.scn runs after NAME.scn with the
# same data folder, so behaviour that spans two launches can be checked. Each test has a data
# folder of its own (NAME.run2 runs NAME.scn again there), so the two tests may run in parallel.
set -euo pipefail
bin=$1; script=$2; dataroot=$3
name=$(basename "$script" .scn)
first=${name%.run2}
data="$dataroot/$name"
if [ "$name" = "$first" ]; then
    rm -rf "$data"; mkdir -p "$data"
    exec "$bin" --headless --seed 1 --data-dir "$data" --scenario "$script"
else
    rm -rf "$data"; mkdir -p "$data"
    "$bin" --headless --seed 1 --data-dir "$data" --scenario "$(dirname "$script")/$first.scn"
    exec "$bin" --headless --seed 1 --data-dir "$data" --scenario "$script"
fi
