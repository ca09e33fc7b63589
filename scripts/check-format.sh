#!/usr/bin/env bash
# check-format.sh [--fix] [ROOT]: fails when a C++ file of src/, tests/ or
# bench/ is not as clang-format (with the repository's .clang-format) would
# write it; --fix rewrites them instead.
set -euo pipefail
mode=(--dry-run --Werror)
if [ "${1:-}" = --fix ]; then
    mode=(-i)
    shift
fi
ROOT=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$ROOT"
# The layer fixture is a tree of deliberate faults, not code to format.
git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
    ':!:tests/layers/fixture/*' | xargs -0 clang-format "${mode[@]}"
