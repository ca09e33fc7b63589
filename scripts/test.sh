#!/usr/bin/env bash
# Builds everything and runs the whole suite:
#  1. the C++ unit tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
#  2. the libFuzzer targets built with clang, each run over its seed corpus,
#  3. every test of the normal build (C++ and Qt Quick) through ctest.
# Tests run inside a private D-Bus session with a real Secret Service
# (gnome-keyring) and under a virtual X server, so Qt Quick renders with OpenGL.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages

BUILD="$ROOT/build"
ASAN_BUILD="$ROOT/build-asan"
FUZZ_BUILD="$ROOT/build-fuzz"

configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "$JOBS"

configure_build "$ASAN_BUILD" -DCMAKE_BUILD_TYPE=Debug -DAIRRIDE_SANITIZE=ON -DAIRRIDE_UI=OFF -DAIRRIDE_BENCH=OFF
cmake --build "$ASAN_BUILD" -j "$JOBS"

configure_build "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DAIRRIDE_FUZZ=ON -DAIRRIDE_UI=OFF -DAIRRIDE_BENCH=OFF
cmake --build "$FUZZ_BUILD" -j "$JOBS" --target airride_fuzzers

# Tests get their own home folders, so they never touch the user's settings,
# photos or keyring.
SANDBOX=$(mktemp -d)
trap 'rm -rf "$SANDBOX"' EXIT
mkdir -p "$SANDBOX"/{config,data,cache,runtime}
chmod 700 "$SANDBOX/runtime"
export XDG_CONFIG_HOME="$SANDBOX/config" XDG_DATA_HOME="$SANDBOX/data" \
       XDG_CACHE_HOME="$SANDBOX/cache" XDG_RUNTIME_DIR="$SANDBOX/runtime"

# Any sanitizer report ends the test process with a failure.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

export AIRRIDE_TEST_BUILD="$BUILD" AIRRIDE_TEST_ASAN_BUILD="$ASAN_BUILD" AIRRIDE_TEST_FUZZ_BUILD="$FUZZ_BUILD"
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" "$ROOT/scripts/test-session.sh"
