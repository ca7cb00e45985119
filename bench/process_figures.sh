#!/usr/bin/env bash
# Whole-process figures of the teddylane executable: wall time and peak resident memory of a
# headless run of one frame of a small scene, the best of N runs.
#   bench/process_figures.sh [BINARY] [SCENE] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/teddylane}
scene=${2:-Sample}
runs=${3:-20}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
best_ms=""
peak_kb=0
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$data/rss" "$bin" --headless --scene "$scene" --frames 1 --data-dir "$data" >/dev/null
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    rss=$(cat "$data/rss")
    if [ -z "$best_ms" ] || [ "$ms" -lt "$best_ms" ]; then best_ms=$ms; fi
    if [ "$rss" -gt "$peak_kb" ]; then peak_kb=$rss; fi
done
echo "teddylane --headless --scene $scene --frames 1: best wall ${best_ms} ms over $runs runs, peak RSS $((peak_kb / 1024)) MB ($peak_kb kB)"
