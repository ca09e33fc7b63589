#!/usr/bin/env bash
# Configures the source tree as a packager would, hiding packages from CMake:
# an app-only configure needs neither Qt Test nor Google Benchmark, and a
# missing package stops the configure with one message naming its Debian package.
# Usage: configure_check.sh SOURCE_DIR
set -uo pipefail
SRC=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
configure() { local dir=$1; shift; cmake -S "$SRC" -B "$WORK/$dir" -G Ninja "$@" >"$WORK/$dir.log" 2>&1; }
hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6QuickTest=ON
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

configure app -DAIRRIDE_TESTS=OFF -DAIRRIDE_BENCH=OFF "${hidden[@]}" \
    || fail "app-only configure without Qt Test and Google Benchmark: $(cat "$WORK/app.log")"
grep -q 'build zarvek-airride\|bin/zarvek-airride' "$WORK/app/build.ninja" || fail "the app-only build has no app"
grep -q 'libQt6Test' "$WORK/app/build.ninja" && fail "the app-only build links Qt Test"

# Each row: what is hidden, the options, and the Debian package the message must name.
check_missing() {
    local name=$1 package=$2; shift 2
    configure "$name" "$@" && fail "$name: configured with a package missing"
    grep -q "Missing: " "$WORK/$name.log" || fail "$name: no 'Missing:' message: $(cat "$WORK/$name.log")"
    grep -q "apt-get install.*$package" "$WORK/$name.log" || fail "$name: $package not named: $(cat "$WORK/$name.log")"
    [ "$(grep -c 'CMake Error' "$WORK/$name.log")" -eq 1 ] || fail "$name: more than one error: $(cat "$WORK/$name.log")"
}
check_missing benchmark libbenchmark-dev -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
check_missing qttest qt6-base-dev -DAIRRIDE_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON
check_missing bluetooth qt6-connectivity-dev -DAIRRIDE_TESTS=OFF -DAIRRIDE_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Bluetooth=ON
check_missing linguist "qt6-tools-dev qt6-l10n-tools" -DAIRRIDE_TESTS=OFF -DAIRRIDE_BENCH=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6LinguistTools=ON
echo "configure options and messages as expected"
