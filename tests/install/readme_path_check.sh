#!/usr/bin/env bash
# README's package path from a fresh clone: after scripts/run.sh, cpack needs
# every file the install rules take from the build folder. Each one that the
# build makes must be among what run.sh's build target makes (ninja's graph).
# Usage: readme_path_check.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

target=$(sed -n 's/^cmake --build .*--target \([A-Za-z0-9_.-]*\).*/\1/p' "$SOURCE/scripts/run.sh")
[ -n "$target" ] || fail "scripts/run.sh builds no named target"
graph=$(ninja -C "$BUILD" -t graph "$target") || fail "ninja knows no target $target"
made=$(grep -oE 'label="[^"]*"' <<<"$graph" | sed 's/^label="//; s/"$//' | sort -u)

# What the install rules copy out of the build folder (the rules of the
# subfolders and the manifest aside).
installed=$(find "$BUILD" -name cmake_install.cmake -exec grep -ohE "\"$BUILD/[^\"\$]+\"" {} + | tr -d '"' \
            | grep -v '/cmake_install\.cmake$' | sed "s|^$BUILD/||" | sort -u)
[ -n "$installed" ] || fail "no installed file found in $BUILD's install rules"
grep -qx 'bin/zarvek-airride' <<<"$installed" || fail "the install rules do not take the app: $installed"
checked=0
for file in $installed; do
    # Written when the build is configured: there from the start.
    ninja -C "$BUILD" -t query "$file" >/dev/null 2>&1 || continue
    checked=$((checked + 1))
    grep -qxF "$file" <<<"$made" || fail "scripts/run.sh builds $target, which does not make $file that cpack takes"
done
[ "$checked" -gt 1 ] || fail "no installed file is made by the build: $installed"
echo "run.sh's $target makes all $checked built files the package takes"
