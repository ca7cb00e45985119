#!/usr/bin/env bash
# Runs the libFuzzer targets (built with the fuzz preset) on the shipped files as seeds.
#   tools/fuzz.sh smoke [BUILD_DIR]                 every target for a fixed count of executions
#                                                   (the CI smoke); exit 1 on any finding
#   tools/fuzz.sh ci                                builds the fuzz preset (./run build fuzz),
#                                                   then the smoke
#   tools/fuzz.sh run TARGET [BUILD_DIR] [FLAGS]    one target (scene, prefs, sprites, sounds,
#                                                   scenario) for as long as wanted, e.g.
#                                                   tools/fuzz.sh run scene build/fuzz -max_total_time=3600
# The corpus grows in build/fuzz/corpus/<target>; findings are written to build/fuzz/findings/.
set -uo pipefail
cd "$(dirname "$0")/.."
mode=${1:-smoke}
shift || true

# Seeds of each target: the files the game ships and the scripts it is tested with.
seeds() {
    case "$1" in
        scene) ls assets/scenes/*.json assets/prefabs/*.json assets/prefabs/*/*.json \
                  tests/fixtures/io/assets/scenes/*.json tests/fixtures/ads/assets/scenes/*.json 2>/dev/null ;;
        prefs) ls fuzz/seeds/prefs/* ;;
        sprites) ls assets/sprites.json tests/fixtures/ads/assets/sprites.json ;;
        sounds) ls assets/sounds.json tests/fixtures/ads/assets/sounds.json ;;
        scenario) ls tests/e2e/*.scn tests/fixtures/ads/scenarios/*.scn ;;
    esac
}

# Executions of each target in the smoke run: a few seconds each on one core.
smoke_runs() {
    case "$1" in
        scene) echo 3000 ;;
        prefs) echo 300000 ;;
        sprites|sounds) echo 10000 ;;
        scenario) echo 10000 ;;
    esac
}

# fuzz TARGET BUILD_DIR FLAGS...: prints "<target>: <executions> executions in <s> s, <n> findings".
fuzz() {
    local target=$1 build=$2
    shift 2
    local bin="$build/fuzz/fuzz_$target" corpus="$build/corpus/$target" findings="$build/findings"
    if [ ! -x "$bin" ]; then
        echo "fuzz: no $bin; build it first: cmake --preset fuzz && cmake --build --preset fuzz"
        return 2
    fi
    mkdir -p "$corpus" "$findings"
    local n=0
    for f in $(seeds "$target"); do cp "$f" "$corpus/seed-$(basename "$(dirname "$f")")-$(basename "$f")"; n=$((n + 1)); done
    local log="$build/fuzz-$target.log" before after
    before=$(ls "$findings" | grep -c "^$target-" || true)
    # Temporary assets go to memory where it is there; stdout (the game's log) is closed.
    TMPDIR=$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}" ) \
        "$bin" -close_fd_mask=1 -artifact_prefix="$findings/$target-" "$@" "$corpus" >"$log" 2>&1
    local code=$?
    after=$(ls "$findings" | grep -c "^$target-" || true)
    local done_line
    done_line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -1)
    local runs=${done_line#Done }
    runs=${runs%% runs*}
    local secs=${done_line#* in }
    secs=${secs%% second*}
    echo "fuzz_$target: ${runs:-?} executions in ${secs:-?} s (seeds: $n files), $((after - before)) findings"
    if [ $code -ne 0 ] || [ "$after" -ne "$before" ]; then
        echo "fuzz_$target: FINDING (exit $code); see $log and $findings/"
        grep -E 'ERROR|SUMMARY|==[0-9]+==' "$log" | head -5
        return 1
    fi
}

case "$mode" in
    smoke)
        build=${1:-build/fuzz}
        fail=0
        for t in scene prefs sprites sounds scenario; do fuzz "$t" "$build" -runs="$(smoke_runs "$t")" || fail=1; done
        exit $fail
        ;;
    ci)
        ./run build fuzz || exit 1
        exec "$0" smoke build/fuzz
        ;;
    run)
        target=${1:?usage: tools/fuzz.sh run TARGET [BUILD_DIR] [libFuzzer flags...]}
        build=${2:-build/fuzz}
        shift 2 2>/dev/null || shift $#
        fuzz "$target" "$build" "$@"
        ;;
    *)
        echo "usage: tools/fuzz.sh smoke [BUILD_DIR] | tools/fuzz.sh ci | tools/fuzz.sh run TARGET [BUILD_DIR] [flags...]" >&2
        exit 2
        ;;
esac
