#!/usr/bin/env bash
# The layer check over a small tree: each fixture/src/**/Allowed.* file and
# main.cpp's first line hold includes the order permits, every other file one
# it forbids. The check must fail and report exactly expected.txt.
set -uo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
CHECK="$HERE/../../scripts/check-layers.sh"

out=$("$CHECK" "$HERE/fixture/src")
status=$?
if [ "$status" -eq 0 ]; then
    echo "the check passed a tree with upward includes"
    exit 1
fi
if ! diff -u "$HERE/expected.txt" - <<<"$out"; then
    echo "the check reported other files than expected.txt"
    exit 1
fi
