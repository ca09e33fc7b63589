#!/usr/bin/env bash
# check-tidy.sh [--fix] [-j N] [BUILD_DIR]: runs clang-tidy 14 with the
# repository's .clang-tidy over the C++ files of src/ in BUILD_DIR's
# compile_commands.json (not the moc, rcc or QML cache files the build makes),
# in parallel, and fails on any finding. --fix applies the fixes clang-tidy
# offers, once all files are read (so two files never edit one header at once).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
CLANG_TIDY=${CLANG_TIDY:-clang-tidy-14}
APPLY=${CLANG_APPLY_REPLACEMENTS:-clang-apply-replacements-14}
JOBS=$(nproc 2>/dev/null || echo 2)
fix=false
while [ $# -gt 0 ]; do
    case $1 in
    --fix) fix=true ;;
    -j) JOBS=$2; shift ;;
    -j*) JOBS=${1#-j} ;;
    *) break ;;
    esac
    shift
done
BUILD=$(cd "${1:-$ROOT/build}" 2>/dev/null && pwd) || { echo "check-tidy: no build folder ${1:-$ROOT/build}" >&2; exit 1; }
fail() {
    echo "check-tidy: $*" >&2
    exit 1
}
command -v "$CLANG_TIDY" >/dev/null 2>&1 || fail "$CLANG_TIDY not found (Debian package clang-tidy-14)"
! $fix || command -v "$APPLY" >/dev/null 2>&1 || fail "$APPLY not found (Debian package clang-tools-14)"
command -v jq >/dev/null 2>&1 || fail "jq not found: it reads compile_commands.json (Debian package jq)"
[ -f "$BUILD/compile_commands.json" ] ||
    fail "no $BUILD/compile_commands.json: configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON"

mapfile -t files < <(jq -r --arg src "$ROOT/src/" \
    '.[].file | select(startswith($src)) | select(test("_autogen/|/\\.rcc/|/\\.qt/") | not)' \
    "$BUILD/compile_commands.json" | sort -u)
[ ${#files[@]} -gt 0 ] || fail "compile_commands.json lists no file of $ROOT/src"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export CLANG_TIDY BUILD WORK ROOT
# One file: its findings to a log of its own (and its fixes to a YAML file).
tidy_one() {
    local file=$1 name
    name=$(printf '%s' "$file" | md5sum | cut -c1-16)
    "$CLANG_TIDY" -p "$BUILD" --quiet --header-filter="^$ROOT/src/" --export-fixes="$WORK/$name.yaml" "$file" >"$WORK/$name.log" 2>&1 || true
}
export -f tidy_one
# shellcheck disable=SC2016 # $0 is expanded by the inner bash, one file each
printf '%s\0' "${files[@]}" | xargs -0 -P "$JOBS" -n 1 bash -c 'tidy_one "$0"'

# Only our own files (not the moc output a .cpp includes from the build
# folder); a header met by several files is reported once.
findings=$(cat "$WORK"/*.log | grep -E "^$ROOT/src/.*: (warning|error): " | sort -u || true)
if $fix; then
    "$APPLY" --format --style=file "$WORK"
    echo "check-tidy: fixes applied; run it again to see what is left"
fi
if [ -n "$findings" ]; then
    echo "$findings"
    echo "check-tidy: $(wc -l <<<"$findings") findings in ${#files[@]} files; per check:"
    grep -oE '\[[a-z0-9.,-]+\]$' <<<"$findings" | sort | uniq -c | sort -rn
    exit 1
fi
echo "check-tidy: ${#files[@]} files, no finding"
