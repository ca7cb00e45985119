#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what the repository's .clang-format makes of it.
#   tools/check_format.sh [ROOT]     (ROOT: the repository, default the current folder)
# The style is that of clang-format 14 (Debian 12); where no clang-format 14 is installed the
# check prints one line saying so and exits 77, which CTest reports as skipped.
# Mend drift with: clang-format -i FILE...
set -u
root=${1:-.}
cd "$root" || exit 2
skip=77

tool=""
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null 2>&1; then
        tool=$candidate
        break
    fi
done
if [ -z "$tool" ]; then
    echo "format: skipped: clang-format is not installed (apt-get install clang-format)"
    exit $skip
fi
version=$("$tool" --version | sed -nE 's/.*version ([0-9]+)\..*/\1/p')
if [ "$version" != "14" ]; then
    echo "format: skipped: $tool is version ${version:-unknown}; the style is checked with clang-format 14"
    exit $skip
fi

# The C++ files git tracks; outside a checkout, every C++ file of the source folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.h' '*.hpp' '*.cpp' | while IFS= read -r f; do
        [ -f "$f" ] && echo "$f"
    done)
else
    mapfile -t files < <(find src tests bench -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) \
        2>/dev/null | sort)
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "format: no C++ files found under $root"
    exit 1
fi

# --dry-run -Werror prints each drifting place as a warning and exits non-zero.
out=$("$tool" --style=file --dry-run -Werror "${files[@]}" 2>&1)
status=$?
if [ $status -ne 0 ]; then
    echo "$out" | grep -E '^[^ ].*: (error|warning):' | sed -E 's/: (error|warning): .*//; s/:[0-9]+:[0-9]+$//' |
        sort -u | sed 's/^/format: drift: /'
    echo "format: ${#files[@]} files checked; mend with clang-format -i on the files above"
    exit 1
fi
echo "format: ok (${#files[@]} files)"
