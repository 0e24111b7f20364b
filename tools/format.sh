#!/usr/bin/env bash
# Keeps the C++ sources in the form .clang-format gives them.
#   tools/format.sh            reformat the files changed since BASE (default: all C++ files)
#   tools/format.sh --check    only report them; exit 1 when one is not formatted
# BASE: a commit (TORMELIN_FORMAT_BASE, e.g. origin/main); the changed files are those that
# differ from it, committed or not. Without it every C++ file under src, tests and bench.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1
if [ -n "${TORMELIN_FORMAT_BASE:-}" ]; then
    mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$TORMELIN_FORMAT_BASE" -- \
        'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
else
    mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
fi
[ ${#files[@]} -eq 0 ] && exit 0
if [ $check -eq 0 ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
bad=0
for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" > /dev/null 2>&1; then
        echo "not formatted: $f (tools/format.sh)"
        bad=1
    fi
done
exit $bad
