#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a packager and a
# desktop rely on: the installed programs' --version, the desktop entry and the
# AppStream metadata (valid, and pointing at installed files), and that a
# second launch of the installed app hands over to the running one.
# Usage: install_check.sh BUILD_DIR VERSION   (needs a display: DISPLAY)
set -uo pipefail
BUILD=$1
VERSION=$2
ID=hu.zarvek.AirRide
WORK=$(mktemp -d)
PREFIX=$WORK/prefix
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null || fail "cmake --install"

# The version of project(VERSION), from every installed program.
[ "$("$PREFIX/bin/zarvek-airride" --version)" = "zarvek-airride $VERSION" ] || fail "app --version"
[ "$("$PREFIX/bin/airride-console" --version)" = "airride-console $VERSION" ] || fail "console --version"
[ "$("$PREFIX/bin/airride-peripheral" --version)" = "airride-peripheral $VERSION" ] || fail "peripheral --version"
# The translation is compiled in: the help in English when asked for.
LANGUAGE=en "$PREFIX/bin/zarvek-airride" --help | grep -q "Shows this help" || fail "no English help"
LANGUAGE=hu "$PREFIX/bin/zarvek-airride" --help | grep -q "Ez a súgó" || fail "no Hungarian help"

DESKTOP=$PREFIX/share/applications/$ID.desktop
METAINFO=$PREFIX/share/metainfo/$ID.metainfo.xml
ICON=$PREFIX/share/icons/hicolor/scalable/apps/$ID.svg
desktop-file-validate "$DESKTOP" || fail "desktop-file-validate"
# A launcher offers no "new window" for an app that keeps one.
grep -qx 'X-GNOME-SingleWindow=true' "$DESKTOP" || fail "the desktop entry does not say the app keeps one window"
appstreamcli validate --no-net "$METAINFO" || fail "appstreamcli validate"
[ -s "$ICON" ] || fail "no icon at $ICON"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$DESKTOP")
[ -x "$PREFIX/bin/$exec_name" ] || fail "Exec=$exec_name is not an installed program"
[ "$(sed -n 's/^Icon=//p' "$DESKTOP")" = "$ID" ] || fail "Icon= is not $ID"
grep -q "<release version=\"$VERSION\"" "$METAINFO" || fail "metainfo release is not $VERSION"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$METAINFO" || fail "metainfo launchable"
grep -q '<summary xml:lang="hu">' "$METAINFO" || fail "no Hungarian summary"
grep -q '<screenshot type="default">' "$METAINFO" || fail "no screenshot"

# Two launches on one store: the second hands over to the first and ends.
mkdir -p "$WORK"/{config,data,cache,runtime}
chmod 700 "$WORK/runtime"
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache XDG_RUNTIME_DIR=$WORK/runtime
export QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="airride.platform.info=true"
# Hungarian, whatever the machine's language; one launch below asks for English.
export LANGUAGE=hu
socket_up() { compgen -G "$XDG_RUNTIME_DIR/zarvek-airride-*.socket" >/dev/null; }
wait_for_socket() {
    for _ in $(seq 100); do socket_up && return 0; sleep 0.2; done
    return 1
}

"$PREFIX/bin/zarvek-airride" --simulator >"$WORK/first.log" 2>&1 &
first=$!
pids+=("$first")
wait_for_socket || fail "the first app never listened: $(cat "$WORK/first.log")"

XDG_ACTIVATION_TOKEN=install-check timeout 20 "$PREFIX/bin/zarvek-airride" --simulator >"$WORK/second.log" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "the second launch ended with $rc: $(cat "$WORK/second.log")"
grep -q "már fut" "$WORK/second.log" || fail "the second launch did not say the app runs: $(cat "$WORK/second.log")"
# In English on an English desktop.
LANGUAGE='' LC_ALL=en_US.UTF-8 timeout 20 "$PREFIX/bin/zarvek-airride" --simulator >"$WORK/english.log" 2>&1
grep -q "is already running" "$WORK/english.log" || fail "the English launch did not say so in English: $(cat "$WORK/english.log")"
kill -0 "$first" 2>/dev/null || fail "the first app ended"
for _ in $(seq 50); do grep -q "a later launch asks for the window" "$WORK/first.log" && break; sleep 0.1; done
grep -q "a later launch asks for the window" "$WORK/first.log" || fail "the first app heard nothing: $(cat "$WORK/first.log")"

# A first app that died without cleaning up leaves its lock: the next launch runs.
kill -KILL "$first"
wait "$first" 2>/dev/null
"$PREFIX/bin/zarvek-airride" --simulator >"$WORK/third.log" 2>&1 &
third=$!
pids+=("$third")
lock_owner() { head -n1 "$XDG_RUNTIME_DIR"/zarvek-airride-*.lock 2>/dev/null; }
for _ in $(seq 100); do [ "$(lock_owner)" = "$third" ] && break; kill -0 "$third" 2>/dev/null || break; sleep 0.1; done
[ "$(lock_owner)" = "$third" ] || fail "the launch after a crash did not take the lock: $(cat "$WORK/third.log")"
# It took the place over: a fourth launch hands over to it.
timeout 20 "$PREFIX/bin/zarvek-airride" --simulator >"$WORK/fourth.log" 2>&1 || fail "fourth launch: $(cat "$WORK/fourth.log")"
grep -q "már fut" "$WORK/fourth.log" || fail "the fourth launch ran beside the third"
kill -TERM "$third"
wait "$third" 2>/dev/null
echo "installed, valid, one instance"
