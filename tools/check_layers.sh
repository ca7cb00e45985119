#!/usr/bin/env bash
# Checks how the code under src/ includes itself and third-party headers. Usage:
#   tools/check_layers.sh [ROOT]      (ROOT: the repository, default the current folder)
#
# Module order: the table after the line "<!-- module order -->" in ROOT/docs/architecture.md
# lists the modules row by row from the bottom up, each as a folder under src/ in backticks
# (`activities/*` makes every folder below activities/ a module of its own). A file belongs to
# the module of the longest entry that holds it. It may include its own module's headers and
# those of modules in lower rows; an include of a module in its own row or a higher one, into
# another module's detail/ folder, or of a folder the table does not list fails, and so does a
# code file outside every module.
#
# Third-party headers: game code (everything outside platform/ and app/) includes no SDL,
# Box2D, JSON, Dear ImGui or CLI11 header; inside the platform layer SDL and Dear ImGui stay in
# backend/sdl (with emscripten's page interface), Box2D in physics and the JSON library in io and assets. Only the back ends and
# app/ include platform/backend/ (game code never sees the devices).
#
# Prints one line per fault and exits 1 when there is any, else prints "layering: ok".
set -u
root=${1:-.}
cd "$root" || exit 2
doc=docs/architecture.md
fail=0
report() {
    echo "layering: $1"
    fail=1
}

if [ ! -d src ]; then
    echo "layering: no src/ folder in $root"
    exit 2
fi
if [ ! -f "$doc" ]; then
    echo "layering: no $doc (it holds the module table)"
    exit 2
fi

# --- module order ---
while IFS= read -r line; do report "$line"; done < <(
    awk -v doc="$doc" '
    # The table: "| row | `a` `b` | what |" lines after the marker, until the first other line.
    FILENAME == doc {
        if ($0 ~ /<!-- module order -->/) { inTable = 1; next }
        if (!inTable) next
        if ($0 !~ /^\|/) { if (seenRow) inTable = 0; next }
        n = split($0, cell, "|")
        row = cell[2]; gsub(/[ \t]/, "", row)
        if (row !~ /^[0-9]+$/) next
        seenRow = 1
        rest = cell[3]
        while (match(rest, /`[^`]+`/)) {
            name = substr(rest, RSTART + 1, RLENGTH - 2)
            if (name in rowOf) print doc ": `" name "` is listed twice"
            rowOf[name] = row + 0
            rest = substr(rest, RSTART + RLENGTH)
        }
        next
    }
    # The module of a folder under src/ ("" when the table has none).
    function moduleOf(dir,    seg, n, k, i, prefix, parent) {
        n = split(dir, seg, "/")
        for (k = n; k >= 1; --k) {
            prefix = seg[1]
            for (i = 2; i <= k; ++i) prefix = prefix "/" seg[i]
            if (prefix in rowOf) { rowOfModule[prefix] = rowOf[prefix]; return prefix }
            parent = (k == 1) ? "*" : substr(prefix, 1, length(prefix) - length(seg[k]) - 1) "/*"
            if (parent in rowOf) { rowOfModule[prefix] = rowOf[parent]; return prefix }
        }
        return ""
    }
    function dirOf(path) { sub(/\/[^\/]*$/, "", path); return path }
    function hasDetail(path) { return ("/" path) ~ /\/detail\// }
    FILENAME != doc {
        # "src/FILE:LINE:#include "PATH"" lines, then "=FILE" lines for every code file.
        if (substr($0, 1, 1) == "=") {
            file = substr($0, 2)
            rel = substr(file, 5)
            if (moduleOf(dirOf(rel)) == "") print file ": is in no module of the table in " doc
            next
        }
        split($0, part, ":")
        file = part[1]; lineNo = part[2]
        inc = $0
        sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
        if (inc !~ /\//) next  # a header beside the file, not a path from src/
        rel = substr(file, 5)
        mod = moduleOf(dirOf(rel))
        if (mod == "") next  # reported once as a file outside every module
        target = moduleOf(dirOf(inc))
        where = file ":" lineNo ": includes " inc ": "
        if (target == "") { print where "its folder is in no module of the table in " doc; next }
        if (target == mod) next
        if (hasDetail(inc)) { print where "the detail/ folder of " target " is internal to it"; next }
        if (rowOfModule[target] >= rowOfModule[mod])
            print where mod " (row " rowOfModule[mod] ") may only include lower rows, not " target \
                  " (row " rowOfModule[target] ")"
    }
    END {
        if (!seenRow) print doc ": no module table after the line \"<!-- module order -->\""
    }
    ' "$doc" - < <(
        grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src --include='*.h' --include='*.cpp' 2>/dev/null
        find src -type f \( -name '*.h' -o -name '*.cpp' \) -printf '=%p\n' 2>/dev/null
    )
)

# --- third-party headers and the back ends ---
while IFS= read -r hit; do report "$hit"; done < <(
    grep -rnE '#include\s*[<"](SDL|box2d/|nlohmann/|imgui|CLI/|emscripten)' src --include='*.h' --include='*.cpp' 2>/dev/null |
        grep -vE '^src/(platform|app)/')
while IFS= read -r hit; do report "$hit"; done < <(
    grep -rnE '#include\s*[<"](SDL|imgui|emscripten)' src/platform --include='*.h' --include='*.cpp' 2>/dev/null |
        grep -v '^src/platform/backend/sdl/')
while IFS= read -r hit; do report "$hit"; done < <(
    grep -rnE '#include\s*[<"]box2d/' src/platform 2>/dev/null | grep -v '^src/platform/physics/')
while IFS= read -r hit; do report "$hit"; done < <(
    grep -rnE '#include\s*[<"]nlohmann/' src/platform 2>/dev/null | grep -vE '^src/platform/(io|assets)/')
while IFS= read -r hit; do report "$hit (only the back ends and app/ include platform/backend/)"; done < <(
    grep -rnE '#include\s*"platform/backend/' src --include='*.h' --include='*.cpp' 2>/dev/null |
        grep -vE '^src/(platform/backend|app)/')

[ $fail -eq 0 ] && echo "layering: ok"
exit $fail
