#!/usr/bin/env bash
# Builds the target libraries of a cross build into a prefix, once:
#   tools/cross_deps.sh TOOLCHAIN_FILE DIR
# Box2D, GoogleTest (with GoogleMock) and Google Benchmark come from Debian's source packages of
# this machine's release (apt-get source, with Debian's patches applied), built as static
# libraries with the toolchain into DIR/prefix. The header-only libraries (GLM, nlohmann-json,
# CLI11) are the same for every architecture: their headers and CMake package files are linked
# from this machine's packages into the prefix, so the cross build never searches /usr/include.
#
# Apt runs on a private configuration under DIR (its own source list with deb-src lines, package
# lists and cache), so the machine's apt setup is left alone and no root is needed. The prefix is
# kept until this script, the toolchain file or the wanted packages change (DIR/prefix/.stamp);
# delete DIR to build again.
set -euo pipefail
toolchain=$(realpath "$1")
dir=$(realpath -m "$2")
prefix=$dir/prefix
jobs=${TL_JOBS:-4}
sources=(box2d googletest benchmark)
headers=(glm nlohmann CLI)                 # folders under /usr/include
packages=(glm nlohmann_json CLI11)         # folders under /usr/share/cmake

stamp_text() {
    sha256sum "$0" "$toolchain" | cut -d' ' -f1
    printf '%s\n' "${sources[@]}"
}
if [ -f "$prefix/.stamp" ] && [ "$(cat "$prefix/.stamp")" = "$(stamp_text)" ]; then
    echo "cross_deps: $prefix is up to date"
    exit 0
fi
started=$SECONDS
rm -rf "$dir"
mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial" "$dir/apt/parts" "$dir/src" "$prefix"

# The release and mirrors of this machine's own Debian sources, as source lines.
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
cat >"$dir/apt/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $release main
EOF
apt_opts=(-o "Dir::Etc::SourceList=$dir/apt/sources.list" -o "Dir::Etc::SourceParts=$dir/apt/parts"
          -o "Dir::State::Lists=$dir/apt/lists" -o "Dir::Cache=$dir/apt/cache" -o "Debug::NoLocking=1")
# As root apt downloads as its own unprivileged user, which cannot write into this folder.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")
apt-get "${apt_opts[@]}" -qq update
(cd "$dir/src" && apt-get "${apt_opts[@]}" -qq source "${sources[@]}" >/dev/null)

source_dir() {  # the unpacked source folder of package NAME (NAME-VERSION)
    local src
    src=$(find "$dir/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1)
    [ -n "$src" ] || { echo "cross_deps: no unpacked source for $1" >&2; exit 1; }
    echo "$src"
}
upstream_version() { local src; src=$(source_dir "$1"); echo "${src##*/$1-}"; }
build() {  # build NAME CMAKE_ARGS...
    local name=$1; shift
    local src
    src=$(source_dir "$name")
    local log=$dir/log/$name.txt
    mkdir -p "$dir/log"
    # The whole output goes to the log (cross feature checks warn at length); shown on failure.
    if ! { cmake -S "$src" -B "$dir/build/$name" -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
               -DTL_CROSS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
               -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF "$@" &&
           cmake --build "$dir/build/$name" -j "$jobs" &&
           cmake --install "$dir/build/$name"; } >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "cross_deps: building $name failed (whole log: $log)" >&2
        exit 1
    fi
    echo "cross_deps: built $(basename "$src")"
}
build box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
# Without a git checkout the benchmark library takes its version from here, as Debian's rules do.
build benchmark -DGIT_VERSION="$(upstream_version benchmark)" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
    -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LTO=OFF

mkdir -p "$prefix/include" "$prefix/share/cmake"
for h in "${headers[@]}"; do ln -sfn "/usr/include/$h" "$prefix/include/$h"; done
for p in "${packages[@]}"; do cp -r "/usr/share/cmake/$p" "$prefix/share/cmake/$p"; done

stamp_text >"$prefix/.stamp"
echo "cross_deps: $prefix ready in $((SECONDS - started)) s"
