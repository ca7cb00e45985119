#!/usr/bin/env bash
# Redraws the screenshots in docs/ that need a scene part way through play: each script under
# tools/shots/ plays as a child would (fixed seed, a fresh data folder) and ends with
# `screenshot docs/NAME.png`. The pictures of scenes at rest are made with --screenshot directly
# (see the README). Usage: tools/make_screenshots.sh [path/to/teddylane] [script ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/teddylane}
shift || true
scripts=("$@")
[ ${#scripts[@]} -gt 0 ] || scripts=(tools/shots/*.scn)
for s in "${scripts[@]}"; do
    data=$(mktemp -d)
    "$bin" --headless --seed 1 --data-dir "$data" --scenario "$s" | grep -E '^(sdl: wrote|.*failed)' || true
    rm -rf "$data"
done
