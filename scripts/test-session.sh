#!/usr/bin/env bash
# The test run inside the private D-Bus session and X server of test.sh.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

# The Secret Service must answer before any test touches the bus.
printf 'airride-tests' | gnome-keyring-daemon --unlock --components=secrets >/dev/null

status=0

echo "== C++ unit tests with AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir "$AIRRIDE_TEST_ASAN_BUILD" -j "$JOBS" --output-on-failure || status=1

echo "== Fuzz targets over their seed corpus"
for fuzzer in "$AIRRIDE_TEST_FUZZ_BUILD"/bin/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    corpus="$ROOT/tests/fuzz/corpus/${name#fuzz_}"
    echo "-- $name over $corpus"
    "$fuzzer" -runs=0 "$corpus" >"$AIRRIDE_TEST_FUZZ_BUILD/$name.log" 2>&1 \
        || { cat "$AIRRIDE_TEST_FUZZ_BUILD/$name.log"; status=1; }
done

echo "== The whole suite"
ctest --test-dir "$AIRRIDE_TEST_BUILD" -j "$JOBS" --output-on-failure || status=1

exit $status
