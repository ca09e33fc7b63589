#!/bin/bash
# The app itself, under a virtual X server, against our peripheral: pairing
# through the menu with the PIN saved, after BlueZ forgot the listed
# controller (once while it is off: "not found"; once while it is on: found
# again and logged in), the pressures on the main screen, a press-and-hold
# on front-up, and a restart that logs in again by itself.
# The app writes where its named items are (AIRRIDE_ITEM_MAP); the script
# presses them with real pointer and key events through the X server.
# shellcheck source=../lib.sh
source "$AIRRIDE_GUEST_DIR/lib.sh"

NAME="Zarvek Air Ride 01"
PLOG=$AIRRIDE_LOG_DIR/peripheral.log
APP_LOG=$AIRRIDE_LOG_DIR/app.log
MAP=/run/airride/app-items.map
SHOTS=0

# A fresh user: its own settings, data, keyring and session bus.
APP_HOME=/tmp/airride-app-user
rm -rf "$APP_HOME"
mkdir -p "$APP_HOME"/{config,data,cache,runtime} /run/airride
chmod 700 "$APP_HOME/runtime"
export HOME=$APP_HOME XDG_CONFIG_HOME=$APP_HOME/config XDG_DATA_HOME=$APP_HOME/data \
    XDG_CACHE_HOME=$APP_HOME/cache XDG_RUNTIME_DIR=$APP_HOME/runtime
export DISPLAY=:7 DBUS_SESSION_BUS_ADDRESS=unix:path=$APP_HOME/runtime/bus

for tool in Xvfb xdotool import gnome-keyring-daemon; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (Debian packages xvfb, xdotool, imagemagick, gnome-keyring)"
done
[ -x "$AIRRIDE_BUILD/bin/zarvek-airride" ] || fail "no $AIRRIDE_BUILD/bin/zarvek-airride"

# screenshot NAME: the whole screen into the results share.
screenshot() {
    SHOTS=$((SHOTS + 1))
    timeout 20 import -window root "$AIRRIDE_LOG_DIR/$(printf '%02d' "$SHOTS")-$1.png" 2>/dev/null
}
# On a failure: what the screen showed and where the items were.
fail() {
    echo "FAIL: $*"
    screenshot failure
    [ -f "$MAP" ] && cp "$MAP" "$AIRRIDE_LOG_DIR/items-at-failure.map"
    exit 1
}

# more_lines FILE REGEX COUNT: FILE has more than COUNT lines matching REGEX.
more_lines() { [ "$(count_lines "$1" "$2")" -gt "$3" ]; }

# item PATH_REGEX: the map's first line whose path, after a leading slash,
# matches the extended regex ('/name$': an item of that name anywhere).
item() {
    awk -F'\t' -v re="$1" '("/" $1) ~ re { print; exit }' "$MAP" 2>/dev/null
}
item_shown() { [ -n "$(item "$1")" ]; }
# item_text PATH_REGEX: the item's text.
item_text() { item "$1" | cut -f8; }
item_text_is() { [ "$(item_text "$1")" = "$2" ]; }
wait_for_item() {
    wait_until "$2" item_shown "$1" && return 0
    fail "timed out after $2 s waiting for the item /$1/"
}
# point_at PATH_REGEX: the pointer to the item's centre.
point_at() {
    local line x y w h
    line=$(item "$1")
    [ -n "$line" ] || fail "no item /$1/ on the screen"
    IFS=$'\t' read -r _ x y w h _ <<<"$line"
    xdotool mousemove $((x + w / 2)) $((y + h / 2))
}
# item_still PATH_REGEX: shown, and in the same place over two refreshes of
# the map (a sheet slides in, a list scrolls).
item_still() {
    local before after
    before=$(item "$1" | cut -f2-5)
    sleep 0.5 # two refreshes of the map: there is nothing to wait on
    after=$(item "$1" | cut -f2-5)
    [ -n "$before" ] && [ "$before" = "$after" ]
}
press() {
    wait_until 10 item_still "$1" || fail "the item /$1/ did not come to rest"
    point_at "$1"
    xdotool click 1
}

start_app() {
    rm -f "$MAP"
    # Its log lines to its stderr, wherever Qt would send them otherwise.
    QT_FORCE_STDERR_LOGGING=1 AIRRIDE_ITEM_MAP=$MAP start_bg "$AIRRIDE_BUILD/bin/zarvek-airride" --qwindowgeometry 430x900+0+0 >>"$APP_LOG" 2>&1
    APP_PID=$!
}
# Ends the app as the desktop's logout would; it lets go of the relays and disconnects.
stop_app() {
    kill -TERM "$APP_PID"
    wait_until 20 bash -c "! kill -0 $APP_PID" || fail "the app did not end on SIGTERM"
}

# The app ends before the X server it draws on.
end_all() {
    [ -n "${APP_PID:-}" ] && kill -TERM "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
    stop_bg
}
trap end_all EXIT

step "X server, session bus and keyring"
start_bg Xvfb "$DISPLAY" -screen 0 430x900x24 -nolisten tcp >"$AIRRIDE_LOG_DIR/xvfb.log" 2>&1
start_bg dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" \
    >"$AIRRIDE_LOG_DIR/session-bus.log" 2>&1
wait_until 20 xdotool getmouselocation || fail "Xvfb did not start: $(cat "$AIRRIDE_LOG_DIR/xvfb.log")"
wait_until 10 dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames \
    || fail "the session bus did not start"
# As a desktop login does: the login keyring made and unlocked with a
# password from stdin, so saving a PIN asks nothing.
printf 'airride-tests' | gnome-keyring-daemon --unlock --components=secrets >"$AIRRIDE_LOG_DIR/keyring.log" 2>&1 \
    || fail "the keyring did not start: $(cat "$AIRRIDE_LOG_DIR/keyring.log")"
wait_until 20 bash -c "dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets | grep -q 'boolean true'" \
    || fail "the keyring is not on the session bus"
keyring_pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null \
    | sed -n 's/.*uint32 \([0-9]*\).*/\1/p')
[ -n "$keyring_pid" ] || fail "the keyring is not on the session bus"
AIRRIDE_BG_PIDS+=("$keyring_pid") # it forked away from us; ended with the rest

start_peripheral peripheral-gone --name "$NAME"
ADDRESS=$(adapter_address "$PERIPHERAL_ADAPTER")
ID=00000000-0000-0000-0000-${ADDRESS//:/}

step "the app starts"
mark
start_app
wait_for_item '/menuButton$' 60
record_timing "app start to main screen" "$(seconds_since_mark)"
screenshot started

# wait_until_forgotten WHAT: until BlueZ no longer lists the controller the
# scan found (its discovery ends with the scan's 10 s).
wait_until_forgotten() {
    local started
    started=$(uptime_centis)
    wait_until $((10 + BLUEZ_TEMPORARY_TIMEOUT + 20)) bluez_forgot_device hci0 "$ADDRESS" \
        || fail "BlueZ still lists the controller $1"
    record_timing "app: listed to forgotten by BlueZ ($1)" "$(centis_to_seconds $(($(uptime_centis) - started)))"
}
# pair_listed: the card's pair button, the PIN typed with "PIN mentése" on, and connect.
pair_listed() {
    local card
    card=$(awk -F'\t' -v name="$NAME" '$1 ~ /scanResultName$/ && $8 == name { print $1; exit }' "$MAP")
    card=$(grep -oE 'scanResultCard_[^/]+' <<<"$card" | tail -n 1)
    [ -n "$card" ] || fail "no card holds $NAME"
    press "/$card/.*scanPairButton$"
    wait_for_item '/connectScannedPinField$' 20
    wait_for_item '/connectScannedConnectButton$' 10
    [ "$(item '/connectScannedSavePinSwitch$' | cut -f7)" = 1 ] || fail "\"PIN mentése\" is not on"
    press '/connectScannedPinField$'
    xdotool type --delay 100 "$SIMULATOR_PIN"
    screenshot pin-typed
    press '/connectScannedConnectButton$'
}
card_name() { item "^.*/scanResultCard_[^/]*/.*scanResultName$" | grep -q $'\t'"$NAME"'$'; }
searches() { count_lines "$APP_LOG" "BlueZ: $ID is no longer listed; searching for it"; }

step "pairing with a listed controller that is gone since and forgotten by BlueZ"
press '/menuButton$'
wait_for_item '/menuScanButton$' 20
mark
press '/menuScanButton$'
wait_until 60 card_name || fail "the scan section did not list $NAME"
record_timing "app: scan to listed" "$(seconds_since_mark)"
screenshot listed
kill -TERM "$PERIPHERAL_PID"
wait "$PERIPHERAL_PID"
wait_until_forgotten "after the scan"
pair_listed
mark
not_found_shown() { item_text '/scanNotice$' | grep -qF '„'"$NAME"'” nem található'; }
wait_until 40 not_found_shown || fail "the scan section does not say \"$NAME\" was not found: $(item_text '/scanNotice$')"
record_timing "app: connect to not found" "$(seconds_since_mark)"
screenshot not-found
[ "$(searches)" -eq 1 ] || fail "the central did not search for the forgotten controller once: $(searches) searches"
grep -qF "BlueZ: $ID was not found" "$APP_LOG" || fail "the central did not give up its search"
card_name && fail "the controller not found is still listed"

step "pairing with a listed controller forgotten by BlueZ: found again"
start_peripheral peripheral-listed --name "$NAME"
press '/scanButton$'
wait_until 60 card_name || fail "the second scan did not list $NAME"
# Here bluetoothd lists a device that advertises even without a scan, so it
# is forgotten while off and switched on just after the connect, while the
# central searches for it.
kill -TERM "$PERIPHERAL_PID"
wait "$PERIPHERAL_PID"
wait_until_forgotten "after the second scan"
pair_listed
mark
start_peripheral peripheral --name "$NAME"
authenticated_before=0
wait_until 60 more_lines "$PLOG" '^< AUTH:\*' "$authenticated_before" \
    || fail "the app did not log in to the peripheral"
wait_for_line "$PLOG" '^> AUTH_OK$' 10 || fail "the peripheral did not accept the PIN"
record_timing "app: connect to logged in (forgotten by BlueZ)" "$(seconds_since_mark)"
[ "$(searches)" -eq 2 ] || fail "the central did not search for the forgotten controller: $(searches) searches"
[ "$(count_lines "$APP_LOG" "BlueZ: $ID was not found")" -eq 1 ] || fail "the second search gave up"
grep -q "$SIMULATOR_PIN" "$PLOG" "$APP_LOG" "$MAP" && fail "the PIN shows in a log or the item map"

step "the main screen shows the pressures"
item_shown '/menuBackButton$' && press '/menuBackButton$'
# The reading is its own named item: while it changes it is drawn apart from its card.
pressure_shown() { item_text "/frontCardReading/value$" | grep -qE '^[0-9]+(\.[0-9])?$'; }
wait_until 30 pressure_shown || fail "the main screen shows no front pressure: $(item_text '/frontCardReading/value$')"
for card in commonCard rearCard; do
    item_text "/${card}Reading/value$" | grep -qE '^[0-9]+(\.[0-9])?$' || fail "$card shows $(item_text "/${card}Reading/value$")"
done
screenshot main-logged-in

step "press and hold front-up"
on_before=$(count_lines "$PLOG" '^< R1:ON$')
off_before=$(count_lines "$PLOG" '^< R1:OFF$')
wait_until 10 item_still '/frontUpButtonTouch$' || fail "front-up did not come to rest"
point_at '/frontUpButtonTouch$'
xdotool mousedown 1
wait_until 10 more_lines "$PLOG" '^< R1:ON$' "$on_before" \
    || { xdotool mouseup 1; fail "holding front-up sent no R1:ON"; }
screenshot holding
[ "$(count_lines "$PLOG" '^< R1:OFF$')" -eq "$off_before" ] || fail "R1:OFF came while front-up was held"
xdotool mouseup 1
wait_until 10 more_lines "$PLOG" '^< R1:OFF$' "$off_before" \
    || fail "releasing front-up sent no R1:OFF"
[ "$(grep -E '^< R1:O(N|FF)$' "$PLOG" | tail -n 2 | tr '\n' ' ')" = "< R1:ON < R1:OFF " ] \
    || fail "the relay commands came out of order: $(grep '^< R' "$PLOG" | tr '\n' ' ')"

step "a restart logs in again by itself"
stop_app
logins_before=$(count_lines "$PLOG" '^< AUTH:\*')
mark
start_app
wait_until 90 more_lines "$PLOG" '^< AUTH:\*' "$logins_before" \
    || fail "the restarted app did not log in to the remembered controller"
record_timing "app: restart to logged in" "$(seconds_since_mark)"
wait_until 30 pressure_shown || fail "the restarted app shows no pressures"
screenshot restarted

# The OFF written as the app ends must cross the real stack before the
# process is gone: nothing on the controller turns a valve off by itself.
step "ended while front-up is held, the relay goes off"
on_before=$(count_lines "$PLOG" '^< R1:ON$')
off_before=$(count_lines "$PLOG" '^< R1:OFF$')
wait_until 10 item_still '/frontUpButtonTouch$' || fail "front-up did not come to rest after the restart"
point_at '/frontUpButtonTouch$'
xdotool mousedown 1
wait_until 10 more_lines "$PLOG" '^< R1:ON$' "$on_before" \
    || { xdotool mouseup 1; fail "holding front-up after the restart sent no R1:ON"; }
stop_app
xdotool mouseup 1
wait_until 10 more_lines "$PLOG" '^< R1:OFF$' "$off_before" \
    || fail "the app ended with front-up held and R1:OFF never reached the controller"
echo "app log:"
cat "$APP_LOG"
