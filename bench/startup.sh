#!/usr/bin/env bash
# Start-up figures of the teddylane executable, whole processes, the median of N runs each:
#   headless   `--headless --scene Sample --frames 1` and `--scene Boot --frames 1`: wall time of
#              the whole process, and Boot's time over Sample's
#   windowed   time from the start of the process to its first frame on screen, paired run by run
#              with a blank LÖVE window (the yardstick) started the same way; skipped, with a
#              line that says so, when `love` is not installed. Without a display it runs under
#              xvfb-run when that is there.
#   bench/startup.sh [BINARY] [RUNS] [headless|windowed|all]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/teddylane}
runs=${2:-21}
what=${3:-all}
[ -x "$bin" ] || { echo "startup: no program at $bin (build the release preset first)" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Microseconds on the clock, read without starting a process (bash 5), into the variable `now`.
tick() { now=${EPOCHREALTIME/[.,]/}; now=$((10#$now)); }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms() { printf '%d.%02d' $(($1 / 1000)) $((($1 % 1000) / 10)); }

# One run of the command; its wall time in ms into `took` (no subshell between the clock and it).
wall_ms() {
    local start now
    tick
    start=$now
    "$@" >/dev/null 2>&1
    tick
    took=$(ms $((now - start)))
}

# Milliseconds from the start of the command until it prints a line containing "first frame",
# into `took` ("-" when it never does).
first_frame_ms() {
    local start now line
    took=-
    tick
    start=$now
    while IFS= read -r line; do
        if [ "$took" = - ] && [[ $line == *"first frame"* ]]; then
            tick
            took=$(ms $((now - start)))
        fi
    done < <("$@" 2>&1)
}

headless() {
    local sample=() boot=()
    "$bin" --headless --scene Sample --frames 1 --data-dir "$data" >/dev/null 2>&1  # warm the file cache
    for _ in $(seq "$runs"); do
        wall_ms "$bin" --headless --scene Sample --frames 1 --data-dir "$data"
        sample+=("$took")
        wall_ms "$bin" --headless --scene Boot --frames 1 --data-dir "$data"
        boot+=("$took")
    done
    local s b
    s=$(printf '%s\n' "${sample[@]}" | median)
    b=$(printf '%s\n' "${boot[@]}" | median)
    echo "headless --scene Sample --frames 1: median ${s} ms over $runs runs"
    echo "headless --scene Boot --frames 1:   median ${b} ms over $runs runs (Boot / Sample $(awk -v a="$b" -v b="$s" 'BEGIN { printf "%.2f", a / b }'))"
}

windowed() {
    if ! command -v love >/dev/null 2>&1; then
        echo "windowed: skipped (love is not installed, so there is no blank window to compare with)"
        return 0
    fi
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        if command -v xvfb-run >/dev/null 2>&1 && [ -z "${TL_STARTUP_UNDER_XVFB:-}" ]; then
            TL_STARTUP_UNDER_XVFB=1 exec xvfb-run -a "$0" "$bin" "$runs" windowed
        fi
        echo "windowed: skipped (no display, and no xvfb-run to make one)"
        return 0
    fi
    # The yardstick: a LÖVE game that presents one blank frame, says so and quits.
    local blank="$data/blank"
    mkdir -p "$blank"
    cat >"$blank/main.lua" <<'LUA'
function love.run()
    return function()
        love.event.pump()
        love.graphics.origin()
        love.graphics.clear(0, 0, 0)
        love.graphics.present()
        io.write("first frame\n")
        io.flush()
        return 0
    end
end
LUA
    local ours=() theirs=() ratios=()
    first_frame_ms "$bin" --scene Sandbox --frames 1 --data-dir "$data"  # warm the file cache
    first_frame_ms love "$blank"
    for _ in $(seq "$runs"); do
        local a b
        first_frame_ms "$bin" --scene Sandbox --frames 1 --data-dir "$data"
        a=$took
        first_frame_ms love "$blank"
        b=$took
        [ "$a" = - ] || ours+=("$a")
        [ "$b" = - ] || theirs+=("$b")
        if [ "$a" != - ] && [ "$b" != - ]; then ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')"); fi
    done
    echo "windowed Sandbox, first frame on screen: median $(printf '%s\n' "${ours[@]}" | median) ms over ${#ours[@]} runs"
    echo "blank LÖVE window, first frame on screen: median $(printf '%s\n' "${theirs[@]}" | median) ms over ${#theirs[@]} runs"
    echo "ours / blank window, pair by pair: median $(printf '%s\n' "${ratios[@]}" | median) (at most 1 is the target)"
}

case "$what" in
    headless) headless ;;
    windowed) windowed ;;
    all) headless; windowed ;;
    *) echo "usage: bench/startup.sh [BINARY] [RUNS] [headless|windowed|all]" >&2; exit 2 ;;
esac
