#!/usr/bin/env bash
# The font size check over a small file: it must fail and name exactly the
# lines that size a text by a number.
set -uo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$("$HERE/../../../scripts/check-font-sizes.sh" "$HERE/fixture")
status=$?
if [ "$status" -eq 0 ]; then
    echo "the check passed a file with literal sizes"
    exit 1
fi
lines=$(grep -oE '^Sizes\.qml:[0-9]+' <<<"$out" | cut -d: -f2 | tr '\n' ' ')
if [ "$lines" != "6 12 16 " ]; then
    echo "the check named lines '$lines', not '6 12 16 ':"
    echo "$out"
    exit 1
fi
