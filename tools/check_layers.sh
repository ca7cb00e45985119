#!/usr/bin/env bash
# Game code may include only platform headers and the standard library: no SDL, Box2D or JSON.
# Inside the platform layer, SDL (and emscripten's page interface) stays in backend/sdl and Box2D
# in physics.
set -u
root=${1:-.}
cd "$root" || exit 2
fail=0
report() { echo "layering: $1"; fail=1; }
while IFS= read -r hit; do report "$hit"; done < <(
  grep -rnE '#include\s*[<"](SDL|box2d/|nlohmann/|imgui|CLI/|emscripten)' src/shell src/toolkit src/activities src/framework src/ads src/demo 2>/dev/null)
while IFS= read -r hit; do report "$hit"; done < <(
  grep -rnE '#include\s*[<"](SDL|imgui|emscripten)' src/platform --include='*.h' --include='*.cpp' 2>/dev/null | grep -v '^src/platform/backend/sdl/')
while IFS= read -r hit; do report "$hit"; done < <(
  grep -rnE '#include\s*[<"]box2d/' src/platform 2>/dev/null | grep -v '^src/platform/physics/')
while IFS= read -r hit; do report "$hit"; done < <(
  grep -rnE '#include\s*[<"]nlohmann/' src/platform 2>/dev/null | grep -vE '^src/platform/(io|assets)/')
[ $fail -eq 0 ] && echo "layering: ok"
exit $fail
