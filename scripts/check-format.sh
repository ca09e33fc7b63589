#!/usr/bin/env bash
# check-format.sh [--fix] [ROOT]: fails when a C++ file of src/, tests/ or
# bench/ is not as clang-format (with the repository's .clang-format) would
# write it; --fix rewrites them instead. A missing tool or file list is a
# failure too: a check that cannot run must not pass.
set -euo pipefail
mode=(--dry-run --Werror)
if [ "${1:-}" = --fix ]; then
    mode=(-i)
    shift
fi
ROOT=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
fail() {
    echo "check-format: $*" >&2
    exit 1
}
command -v "$CLANG_FORMAT" >/dev/null 2>&1 || fail "$CLANG_FORMAT not found (Debian package clang-format)"
command -v git >/dev/null 2>&1 || fail "git not found: the files to check are git's list"
cd "$ROOT"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || fail "$ROOT is no git checkout: no list of files to check"
# The layer fixture is a tree of deliberate faults, not code to format.
mapfile -d '' files < <(git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' \
    'bench/*.h' ':!:tests/layers/fixture/*')
[ ${#files[@]} -gt 0 ] || fail "git lists no C++ file under $ROOT"
printf '%s\0' "${files[@]}" | xargs -0 "$CLANG_FORMAT" "${mode[@]}"
