#!/usr/bin/env bash
# Builds the app and starts it on the built-in simulated controllers.
# Extra arguments go to the app (for instance --help).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages
BUILD="$ROOT/build"
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Everything the install and the package take, so cpack works after it too.
cmake --build "$BUILD" -j "$JOBS" --target airride_installed
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting the app under a virtual X server (xvfb-run)." >&2
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD/bin/zarvek-airride" --simulator "$@"
fi
exec "$BUILD/bin/zarvek-airride" --simulator "$@"
