#!/usr/bin/env bash
# The .ts files hold every text of the code, no more, each one translated:
# lupdate over the sources (as the update_translations target runs it) must
# leave them as they are in the repository.
# Usage: translations_current.sh LUPDATE GENERATE_SCRIPT PROJECT_CMAKE TS_FILE... -- LUPDATE_OPTION...
set -uo pipefail
LUPDATE=$1 GENERATE=$2 PROJECT=$3
shift 3
ts_files=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do ts_files+=("$1"); shift; done
[ $# -gt 0 ] && shift
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -DIN_FILE="$PROJECT" -DOUT_FILE="$WORK/project.json" -P "$GENERATE" || fail "no lupdate project"
for ts in "${ts_files[@]}"; do
    name=$(basename "$ts")
    grep -n 'type="\(unfinished\|vanished\|obsolete\)"' "$ts" && fail "$name has texts without a translation"
    cp "$ts" "$WORK/$name"
    "$LUPDATE" -project "$WORK/project.json" "$@" -ts "$WORK/$name" >"$WORK/lupdate.log" 2>&1 \
        || fail "lupdate: $(cat "$WORK/lupdate.log")"
    diff -u "$ts" "$WORK/$name" \
        || fail "$name differs from the code's texts: cmake --build BUILD --target update_translations, then translate"
    grep -q 'type="unfinished"' "$WORK/$name" && fail "$name misses texts of the code"
done
echo "every text of the code is in ${ts_files[*]} and translated"
