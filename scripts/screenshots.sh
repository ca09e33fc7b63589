#!/usr/bin/env bash
# Renders the main screen (disconnected; logged in with a running hold; the
# PIN sheet open) to PNG files in screenshots/, under a virtual X server.
# An optional argument names another output folder. The texts are in the
# system's language, as in the app: LANGUAGE=en scripts/screenshots.sh shows English.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages
BUILD="$ROOT/build"
OUT=${1:-"$ROOT/screenshots"}
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "$JOBS" --target airride_screenshots

# Its own settings and data folders, so nothing of the user's is read.
SANDBOX=$(mktemp -d)
trap 'rm -rf "$SANDBOX"' EXIT
mkdir -p "$SANDBOX"/{config,data,cache,runtime}
chmod 700 "$SANDBOX/runtime"
export XDG_CONFIG_HOME="$SANDBOX/config" XDG_DATA_HOME="$SANDBOX/data" \
       XDG_CACHE_HOME="$SANDBOX/cache" XDG_RUNTIME_DIR="$SANDBOX/runtime"

xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD/bin/airride_screenshots" "$OUT"
