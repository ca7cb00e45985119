#!/usr/bin/env bash
# Installs a build folder into a fresh prefix outside the source tree and plays the installed
# game from there: the program must find the installed data by itself, even from a working
# directory that has an "assets" folder of its own (a broken one here).
#   tools/installed_game_test.sh BUILD_DIR [EMULATOR WORDS...]
set -euo pipefail
build=$1; shift
emulator=("$@")
root=$(mktemp -d "${TMPDIR:-/tmp}/teddylane-installed.XXXXXX")
trap 'rm -rf "$root"' EXIT
fail() { echo "installed_game: $*" >&2; exit 1; }

"${CMAKE:-cmake}" --install "$build" --prefix "$root/usr" >/dev/null
front_end=0
[ -e "$build/teddylane-sdl.so" ] && front_end=1
game=$root/usr/games/teddylane
for f in games/teddylane share/games/teddylane/build.json share/games/teddylane/sprites.json \
         share/applications/org.teddylane.TeddyLane.desktop share/metainfo/org.teddylane.TeddyLane.metainfo.xml \
         share/man/man6/teddylane.6.gz share/doc/teddylane/copyright share/doc/teddylane/changelog.gz; do
    [ -e "$root/usr/$f" ] || fail "not installed: $f"
done

mkdir -p "$root/work/assets"
echo '{ "scenes": ["NotTheGame"] }' >"$root/work/assets/build.json"
cd "$root/work"
run() { "$@" >"$root/out.txt" 2>&1 || { cat "$root/out.txt"; fail "failed: $*"; }; }
run "${emulator[@]}" "$game" --check
grep -q "teddylane --check: 0 errors" "$root/out.txt" || { cat "$root/out.txt"; fail "the installed data does not check clean"; }
run "${emulator[@]}" "$game" --headless --scene Home --frames 60 --data-dir "$root/data"
# A build with the desktop front end installs its module, and the installed program loads it
# from there (a screenshot needs no display).
if [ $front_end -eq 1 ]; then
    module=$(find "$root/usr/lib" -path '*/teddylane/teddylane-sdl.so' | head -n 1)
    [ -n "$module" ] || fail "not installed: <libdir>/teddylane/teddylane-sdl.so"
    run env -u DISPLAY -u WAYLAND_DISPLAY "${emulator[@]}" "$game" --scene Home --frames 1 --data-dir "$root/data" \
        --screenshot "$root/home.png"
    [ -s "$root/home.png" ] || fail "the installed front end drew no screenshot"
    echo "installed_game: the installed front end draws from $(dirname "$module")"
fi
echo "installed_game: the installed game checks clean and plays Home for 60 frames from $root/work"
