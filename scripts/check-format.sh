#!/usr/bin/env bash
# check-format.sh [ROOT]: fails when a C++ file of src/, tests/ or bench/ is not
# as clang-format (with the repository's .clang-format) would write it.
# Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
ROOT=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$ROOT"
# The layer fixture is a tree of deliberate faults, not code to format.
git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
    ':!:tests/layers/fixture/*' | xargs -0 clang-format --dry-run --Werror
