#!/usr/bin/env bash
# The tree follows its own .clang-format. With --fix, reformat instead of
# checking. Files are the tracked C++ sources (every C++ file under the
# source folders when there is no git checkout, as in a source package).
#   exit 0 all formatted (or fixed), 1 files differ, 77 no clang-format
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
fix=0
[ "${1:-}" = "--fix" ] && fix=1
if ! command -v clang-format >/dev/null 2>&1; then
    echo "clang-format is not installed (tools/packages.txt names it): format not checked"
    exit 77
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find src tests tools bench fuzz -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)
fi
if [ $fix -eq 1 ]; then
    # A long string or a table with trailing comments can take clang-format
    # two passes to settle; the third must change nothing.
    for _ in 1 2 3; do
        printf '%s\0' "${files[@]}" | xargs -0 -r -n 50 -P "$(nproc 2>/dev/null || echo 2)" clang-format -i
    done
    exit 0
fi
mapfile -t differ < <(printf '%s\0' "${files[@]}" | xargs -0 -r -n 1 -P "$(nproc 2>/dev/null || echo 2)" \
    sh -c '[ ! -f "$1" ] || clang-format --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' _ | sort)
if [ ${#differ[@]} -gt 0 ]; then
    echo "${#differ[@]} of ${#files[@]} files differ from .clang-format (tools/dev format fixes them):"
    printf '  %s\n' "${differ[@]}"
    exit 1
fi
echo "All ${#files[@]} files follow .clang-format."
