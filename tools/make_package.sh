#!/usr/bin/env bash
# Builds the Debian package in build/package (the package preset: release, Debian's hardening
# flags, prefix /usr) and checks it with tools/check_package.sh. `./run package` calls this after
# installing what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset package >/dev/null
cmake --build --preset package
rm -f build/package/teddylane_*.deb
(cd build/package && cpack -G DEB >/dev/null)
debs=(build/package/teddylane_*.deb)
[ -f "${debs[0]}" ] || { echo "package: cpack made no package" >&2; exit 1; }
tools/check_package.sh "${debs[0]}"
echo "package: ${debs[0]}"
