#!/usr/bin/env bash
# Runs one scenario script headless. A script named NAME.run2.scn runs after NAME.scn with the
# same data folder, so behaviour that spans two launches can be checked. Each test has a data
# folder of its own (NAME.run2 runs NAME.scn again there), so the two tests may run in parallel.
# The game's random generator is seeded with 1, or with N when the script has a line "# seed: N"
# (a script whose expectations follow from random draws names the seed they follow from).
set -euo pipefail
bin=$1; script=$2; dataroot=$3
name=$(basename "$script" .scn)
first=${name%.run2}
data="$dataroot/$name"
seedOf() {
    local s
    s=$(sed -n 's/^# seed: \([0-9][0-9]*\)[[:space:]]*$/\1/p' "$1" | head -n 1)
    echo "${s:-1}"
}
if [ "$name" = "$first" ]; then
    rm -rf "$data"; mkdir -p "$data"
    exec "$bin" --headless --seed "$(seedOf "$script")" --data-dir "$data" --scenario "$script"
else
    rm -rf "$data"; mkdir -p "$data"
    firstScript="$(dirname "$script")/$first.scn"
    "$bin" --headless --seed "$(seedOf "$firstScript")" --data-dir "$data" --scenario "$firstScript"
    exec "$bin" --headless --seed "$(seedOf "$script")" --data-dir "$data" --scenario "$script"
fi
