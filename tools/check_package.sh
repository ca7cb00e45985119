#!/usr/bin/env bash
# Checks a built Debian package of the game: lintian (no error or warning; its notes are shown),
# desktop-file-validate on its menu entry, appstreamcli validate --no-net on its metainfo, and
# the fonts among its dependencies.
#   tools/check_package.sh teddylane_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "$1")
tmp=$(mktemp -d "${TMPDIR:-/tmp}/teddylane-deb.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0

echo "lintian:"
# Lintian's notes (I:) are shown but do not fail the check; errors and warnings do.
if ! lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb"; then
    fail=1
fi

dpkg-deb -x "$deb" "$tmp/root"
shopt -s nullglob
desktops=("$tmp"/root/usr/share/applications/*.desktop)
metainfos=("$tmp"/root/usr/share/metainfo/*.metainfo.xml)
[ ${#desktops[@]} -eq 1 ] || { echo "check_package: expected one .desktop file, found ${#desktops[@]}"; fail=1; }
[ ${#metainfos[@]} -eq 1 ] || { echo "check_package: expected one metainfo file, found ${#metainfos[@]}"; fail=1; }
for f in "${desktops[@]}"; do
    echo "desktop-file-validate $(basename "$f"):"
    desktop-file-validate "$f" || fail=1
done
for f in "${metainfos[@]}"; do
    echo "appstreamcli validate --no-net $(basename "$f"):"
    appstreamcli validate --no-net "$f" || fail=1
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for font in fonts-noto-color-emoji fonts-sil-andika; do
    [[ ",$depends," == *", $font,"* || ",$depends," == *",$font,"* ]] ||
        { echo "check_package: $font is not a dependency"; fail=1; }
done

[ $fail -eq 0 ] && echo "check_package: $(basename "$deb") passes" || echo "check_package: $(basename "$deb") FAILS"
exit $fail
