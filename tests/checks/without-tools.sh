#!/usr/bin/env bash
# The suite's source checks on trees and tools where they must fail: a
# finding in a small git tree fails them, and a missing tool or a folder git
# does not know fails them with a line that says why (they never pass
# because they could not look).
# Usage: without-tools.sh SOURCE_DIR
set -uo pipefail
SRC=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
status=0
bad() {
    echo "FAIL: $*" >&2
    status=1
}

# expect_failure NAME PATTERN COMMAND...: the command fails and its output matches PATTERN.
expect_failure() {
    local name=$1 pattern=$2
    shift 2
    local out rc
    out=$("$@" 2>&1)
    rc=$?
    if [ $rc -eq 0 ]; then
        bad "$name: passed"
    elif ! grep -qE -- "$pattern" <<<"$out"; then
        bad "$name: failed ($rc) without saying '$pattern': $out"
    fi
}

# A tree with one finding of each check.
tree=$WORK/tree
mkdir -p "$tree/src" "$tree/scripts"
cp "$SRC/.clang-format" "$tree/"
printf 'int  main( ){return 0;}\n' >"$tree/src/main.cpp"
# shellcheck disable=SC2016 # the script's unquoted $1 is the finding
printf '#!/bin/bash\necho $1\n' >"$tree/scripts/run.sh"
{ git -C "$tree" init -q && git -C "$tree" add -A; } || bad "cannot make the git tree"
nogit=$WORK/nogit
mkdir -p "$nogit"

# One row per check: name, script, the variable naming its tool.
while read -r name script tool finding; do
    expect_failure "$name over a finding" "$finding" bash "$SRC/scripts/$script" "$tree"
    expect_failure "$name without its tool" "not found" env "$tool=airride-no-such-tool" bash "$SRC/scripts/$script" "$tree"
    expect_failure "$name outside git" "no git checkout" bash "$SRC/scripts/$script" "$nogit"
done <<'ROWS'
cpp_format check-format.sh CLANG_FORMAT main\.cpp
shell_check check-shell.sh SHELLCHECK SC2086
ROWS

# clang-tidy reads a build folder's compile commands, not a tree.
expect_failure "check-tidy without its tool" "not found" env CLANG_TIDY=airride-no-such-tool \
    bash "$SRC/scripts/check-tidy.sh" "$nogit"
expect_failure "check-tidy without compile commands" "compile_commands.json" bash "$SRC/scripts/check-tidy.sh" "$nogit"

[ $status -eq 0 ] && echo "the checks fail where they must, and say why"
exit $status
