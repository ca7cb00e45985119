#!/usr/bin/env bash
# Builds the WebAssembly libraries the web build links against, from Debian's source packages,
# once; later runs reuse them:
#   web/deps.sh DIR        (./run web uses build/web-deps; the libraries go to DIR/prefix)
# SDL2, SDL2_ttf, FreeType, zlib, Box2D and Dear ImGui (core and its SDL back ends) come from
# `apt-get source` through a private apt configuration in DIR/apt with deb-src entries for the
# Debian mirrors this machine already uses (the system's own apt setup is not touched, and no
# root is needed). The header-only libraries (GLM, nlohmann-json, CLI11, stb) are copied from
# their installed Debian packages. (The game mixes its sounds itself on SDL's audio device and
# reads and writes PNG files with stb, so neither SDL2_mixer nor SDL2_image is built.)
#
# DIR/prefix/.stamp records what was built with which script; a prefix whose stamp matches is
# reused as it is. Everything is built statically and without threads. DIR is this script's own:
# a folder that is not empty and was not made by it is refused, never cleared.
set -euo pipefail

dir=${1:?usage: web/deps.sh DIR}
here=$(cd "$(dirname "$0")" && pwd)
marker=.teddylane-web-deps
if [ -d "$dir" ] && [ ! -e "$dir/$marker" ] && [ -n "$(ls -A "$dir")" ]; then
    echo "web/deps.sh: $dir is not empty and is not a folder this script made; give an empty or new one" >&2
    exit 2
fi
mkdir -p "$dir"
touch "$dir/$marker"
dir=$(cd "$dir" && pwd)
prefix=$dir/prefix
work=$dir/work
apt_dir=$dir/apt
jobs=${TL_WEB_JOBS:-4}
# emcc's JavaScript optimiser needs Debian's acorn, which a Node.js from outside Debian does not
# look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The source packages; for each, the revision the host has installed is tried first (see fetch).
SOURCES=(zlib freetype libsdl2 libsdl2-ttf box2d imgui)

stamp_key() {
    # The script and the compiler decide the contents (the versions fetched are listed after it).
    # (Whole outputs are read: a reader that stops early would break the writer's pipe.)
    local compiler
    compiler=$(emcc --version)
    { sha256sum <"$here/deps.sh"; echo "${compiler%%$'\n'*}"; } | sha256sum | cut -d' ' -f1
}

if [ -f "$prefix/.stamp" ] && [ "$(head -1 "$prefix/.stamp")" = "$(stamp_key)" ]; then
    echo "web: libraries in $prefix are up to date"
    exit 0
fi

for tool in emcmake emcc cmake ninja dpkg-source apt-get; do
    command -v "$tool" >/dev/null || { echo "web/deps.sh: $tool is missing" >&2; exit 1; }
done

started=$(date +%s)
rm -rf "$prefix" "$work" "$apt_dir"
mkdir -p "$prefix" "$work/src" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"

# --- a private apt configuration with deb-src entries for the configured Debian mirrors
# Each "deb" entry (one-line or deb822) becomes a "deb-src" entry with the same address, suites,
# components and key.
python3 - "$apt_dir/sources.list" <<'EOF'
import glob, re, sys
out = []
def add(uri, suites, comps, key):
    opts = f"[signed-by={key}] " if key else ""
    for s in suites:
        out.append(f"deb-src {opts}{uri} {s} {' '.join(comps)}")
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for line in lines:
        line = line.split("#", 1)[0].strip()
        m = re.match(r"deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.+)", line)
        if not m:
            continue
        key = None
        if m.group(1):
            k = re.search(r"signed-by=(\S+?)[\s\]]", m.group(1) + " ")
            key = k.group(1) if k else None
        add(m.group(2), [m.group(3)], m.group(4).split(), key)
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or ":" not in line:
                continue
            k, v = line.split(":", 1)
            fields[k.strip().lower()] = v.strip()
        if "deb" not in fields.get("types", "").split() or fields.get("enabled", "yes") == "no":
            continue
        for uri in fields.get("uris", "").split():
            add(uri, fields.get("suites", "").split(), fields.get("components", "").split(),
                fields.get("signed-by"))
# Only Debian's own archives carry these source packages.
out = [l for l in out if "debian" in l]
if not out:
    sys.exit("web/deps.sh: no Debian mirror found in the apt configuration")
open(sys.argv[1], "w").write("\n".join(out) + "\n")
EOF
APT=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/none"
     -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
     -o "APT::Sandbox::User=$(id -un)")
echo "web: reading the source package lists"
apt-get "${APT[@]}" -qq update

# Fetches one source package into $work/src: the host's installed revision first, then the
# others the mirror lists, newest first (an index may list a revision the mirror does not serve).
fetch() {
    local pkg=$1 host versions v
    host=$(dpkg-query -W -f='${source:Package} ${source:Version}\n' 2>/dev/null |
        awk -v p="$pkg" '$1 == p && !v {v = $2} END {print v}')
    versions=$(apt-cache "${APT[@]}" showsrc "$pkg" | awk '/^Version:/ {print $2}' | sort -u -r -V)
    for v in $host $versions; do
        if (cd "$work/src" && apt-get "${APT[@]}" -qq source --only-source "$pkg=$v" >/dev/null 2>&1); then
            echo "web: source $pkg $v"
            echo "$pkg $v" >>"$work/versions"
            return 0
        fi
    done
    echo "web/deps.sh: no revision of the source package $pkg could be fetched" >&2
    return 1
}
for pkg in "${SOURCES[@]}"; do fetch "$pkg"; done
srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" -print -quit; }

# --- builds
# The optimisation goes with the build type, so the configure checks (each one a small program
# linked by emcc) link without it, which is most of their time.
flags="-O2"
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_C_FLAGS_RELEASE="$flags -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$flags -DNDEBUG"
        -DCMAKE_CXX_FLAGS="-fexceptions" -DCMAKE_POLICY_DEFAULT_CMP0074=NEW -Wno-dev)
# One library: configure, build, install into the prefix; its output goes to $work/NAME.log,
# whose end is shown when a step fails.
build() {
    local name=$1 src=$2; shift 2
    echo "web: building $name"
    local log=$work/$name.log
    if ! { emcmake cmake -S "$src" -B "$work/build-$name" "${common[@]}" "$@" &&
           cmake --build "$work/build-$name" -j "$jobs" && cmake --install "$work/build-$name"; } >"$log" 2>&1; then
        echo "web/deps.sh: $name failed; the end of $log:" >&2
        tail -30 "$log" >&2
        return 1
    fi
}
# Libraries that need nothing of each other are built at the same time: the configure checks
# run one at a time in each, so this is what makes the first build short on a machine of many
# cores.
pids=()
start() { "$@" & pids+=($!); }
finish() {
    local failed=0 pid
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    pids=()
    [ "$failed" -eq 0 ] || exit 1
}

# zlib's CMake file names Windows resources that Debian's source leaves out; it is a handful of
# C files, built directly.
build_zlib() {
    local zlib f
    zlib=$(srcdir zlib)
    echo "web: building zlib"
    mkdir -p "$work/build-zlib" "$prefix/include" "$prefix/lib"
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
             trees uncompr zutil; do
        emcc $flags -DHAVE_UNISTD_H -c "$zlib/$f.c" -o "$work/build-zlib/$f.o"
    done
    emar rcs "$prefix/lib/libz.a" "$work/build-zlib"/*.o
    cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"
}

# Dear ImGui: its Debian source has a Makefile for the system library only; the core is four
# files, built here with its own bundled stb parts, and the SDL back ends are installed as
# sources (the game compiles them, as it does on the desktop).
build_imgui() {
    local imgui f
    imgui=$(srcdir imgui)
    echo "web: building imgui"
    mkdir -p "$work/build-imgui" "$prefix/share/imgui/backends" "$prefix/lib/pkgconfig" \
             "$prefix/include/imgui/backends"
    for f in imgui imgui_draw imgui_tables imgui_widgets; do
        em++ $flags -fexceptions -std=c++17 -c "$imgui/$f.cpp" -I"$imgui" -o "$work/build-imgui/$f.o"
    done
    emar rcs "$prefix/lib/libimgui.a" "$work/build-imgui"/*.o
    cp "$imgui"/*.h "$prefix/include/imgui/"
    cp "$imgui"/backends/*.h "$prefix/include/imgui/backends/"
    cp "$imgui"/backends/imgui_impl_sdl.* "$imgui"/backends/imgui_impl_sdlrenderer.* "$prefix/share/imgui/backends/"
    cat >"$prefix/lib/pkgconfig/imgui.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include/imgui

Name: imgui
Description: Dear ImGui core (WebAssembly)
Version: $(sed -n 's/^imgui \(.*\)/\1/p' "$work/versions")
Libs: -L\${libdir} -limgui
Cflags: -I\${includedir}
EOF
}

build_zlib
# FreeType with the zlib above (its own copy would clash with it at link time).
start build freetype "$(srcdir freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include"
start build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON
start build box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
start build_imgui
finish

sdlcfg=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
start build sdl2_ttf "$(srcdir libsdl2-ttf)" "${sdlcfg[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
finish

# Header-only libraries: the installed Debian packages' headers and CMake files, which locate
# their headers relative to themselves.
mkdir -p "$prefix/share/cmake"
for pkg in glm nlohmann CLI stb; do cp -r "/usr/include/$pkg" "$prefix/include/"; done
for cfg in glm nlohmann_json CLI11; do cp -r "/usr/share/cmake/$cfg" "$prefix/share/cmake/"; done

{ stamp_key; cat "$work/versions"; } >"$prefix/.stamp"
rm -rf "$work"
echo "web: libraries built into $prefix in $(( $(date +%s) - started )) s"
