# Helpers for the scenarios of the Bluetooth test guest (sourced by the guest's
# init and by each scenario). A scenario is a bash script in scenarios/; it
# runs as root in the guest with hci0 and hci1 powered, and:
#   AIRRIDE_BUILD    the host's build folder (our programs in $AIRRIDE_BUILD/bin)
#   AIRRIDE_LOG_DIR  its own folder in the results share, for its logs
# Its exit status is its result; whatever it starts with start_bg is ended
# when it exits.
# shellcheck shell=bash

# btmgmt quits at the end of its input before its answer comes, so it reads
# from a pipe nobody writes to. mgmt ARGS...: btmgmt with a time limit.
[ -p /run/airride-no-input ] || mkfifo /run/airride-no-input
exec {AIRRIDE_NO_INPUT}<>/run/airride-no-input
mgmt() {
    timeout 10 btmgmt "$@" <&"$AIRRIDE_NO_INPUT"
}

# Current guest uptime in hundredths of a second.
uptime_centis() {
    local up
    read -r up _ </proc/uptime
    echo "${up/./}"
}

centis_to_seconds() {
    printf '%d.%02d' $(($1 / 100)) $(($1 % 100))
}

# record_timing NAME SECONDS: one line of the run's timings, shown by the host.
record_timing() {
    echo "$1: $2" >>/airride-results/timings
}

# Starts a stopwatch; seconds_since_mark prints the time since it.
mark() { MARK=$(uptime_centis); }
seconds_since_mark() { centis_to_seconds $(($(uptime_centis) - MARK)); }

fail() {
    echo "FAIL: $*"
    exit 1
}

step() {
    echo "-- $* (at $(centis_to_seconds "$(uptime_centis)") s)"
}

# wait_until SECONDS COMMAND...: true once COMMAND succeeds, false when the time is up.
wait_until() {
    local limit=$(($(uptime_centis) + $1 * 100))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$(uptime_centis)" -lt "$limit" ] || return 1
        sleep 0.2 # polling a log or the management interface: there is nothing to wait on
    done
}

# wait_for_line FILE REGEX SECONDS: waits for a line matching the extended REGEX.
wait_for_line() {
    wait_until "$3" grep -qE -- "$2" "$1" && return 0
    echo "timed out after $3 s waiting for /$2/ in $(basename "$1")"
    return 1
}

# count_lines FILE REGEX: how many lines of FILE match.
count_lines() {
    grep -cE -- "$2" "$1" || true
}

guest_controller_count_is() {
    [ "$(mgmt info 2>/dev/null | grep -cE '^hci[0-9]+:')" -eq "$1" ]
}

adapter_powered() {
    mgmt -i "$1" info 2>/dev/null | grep -qE 'current settings:.* powered'
}

# adapter_address hciN: its Bluetooth address.
adapter_address() {
    mgmt -i "$1" info 2>/dev/null | sed -n 's/^\taddr \([0-9A-F:]*\) .*/\1/p' | head -n 1
}

bluez_has_adapters() {
    [ "$(timeout 5 bluetoothctl list 2>/dev/null | grep -c '^Controller')" -ge "$1" ]
}

adapter_off() { mgmt -i "$1" power off >/dev/null; }
adapter_on() { mgmt -i "$1" power on >/dev/null; }

# BlueZ's object path of a device seen by an adapter.
device_path() {
    echo "/org/bluez/$1/dev_${2//:/_}"
}

bluez_knows_device() {
    timeout 5 dbus-send --system --print-reply --dest=org.bluez / \
        org.freedesktop.DBus.ObjectManager.GetManagedObjects 2>/dev/null | grep -q "$(device_path "$1" "$2")\""
}
bluez_forgot_device() {
    local objects
    objects=$(timeout 5 dbus-send --system --print-reply --dest=org.bluez / \
        org.freedesktop.DBus.ObjectManager.GetManagedObjects 2>/dev/null) || return 1
    ! grep -q "$(device_path "$1" "$2")\"" <<<"$objects"
}

# Removes every device BlueZ remembers, so a scenario does not meet the last one's.
forget_devices() {
    local path
    for path in $(timeout 5 dbus-send --system --print-reply --dest=org.bluez / \
        org.freedesktop.DBus.ObjectManager.GetManagedObjects 2>/dev/null \
        | sed -n 's|.*object path "\(/org/bluez/hci[0-9]*/dev_[0-9A-F_]*\)"$|\1|p'); do
        timeout 5 dbus-send --system --print-reply --dest=org.bluez "${path%/dev_*}" \
            org.bluez.Adapter1.RemoveDevice "objpath:$path" >/dev/null 2>&1
    done
}

# How many advertisements registered through BlueZ an adapter sends.
active_advertisements() {
    timeout 5 dbus-send --system --print-reply --dest=org.bluez "/org/bluez/$1" \
        org.freedesktop.DBus.Properties.Get string:org.bluez.LEAdvertisingManager1 string:ActiveInstances \
        2>/dev/null | sed -n 's/.*byte \([0-9]*\).*/\1/p'
}

advertising_through_bluez() {
    [ "$(active_advertisements "$1")" -gt 0 ] 2>/dev/null
}

# Background processes of the scenario, ended when it exits.
AIRRIDE_BG_PIDS=()
start_bg() {
    # Without a redirection of its own, bash gives a background command
    # /dev/null for input, not the input this function was called with.
    "$@" <&0 &
    AIRRIDE_BG_PIDS+=($!)
}
stop_bg() {
    local pid
    for pid in "${AIRRIDE_BG_PIDS[@]}"; do
        kill -TERM "$pid" 2>/dev/null
    done
    for pid in "${AIRRIDE_BG_PIDS[@]}"; do
        wait "$pid" 2>/dev/null
    done
    AIRRIDE_BG_PIDS=()
}
trap stop_bg EXIT
trap 'exit 143' TERM

# Seconds bluetoothd keeps a device only a scan found after the scan ends
# (or after it disconnects); long enough for one console scan to follow another.
# shellcheck disable=SC2034 # used by the guest's init and the scenarios
BLUEZ_TEMPORARY_TIMEOUT=10

# The central uses BlueZ's first adapter, hci0; the peripheral takes the other.
PERIPHERAL_ADAPTER=hci1
# The PIN of a simulated controller with fresh memory.
# shellcheck disable=SC2034 # used by the scenarios that source this file
SIMULATOR_PIN=4962

# start_peripheral NAME [OPTIONS...]: our simulated controller as a peripheral
# on $PERIPHERAL_ADAPTER, with fresh memory, logging to $AIRRIDE_LOG_DIR/NAME.log;
# returns once BlueZ sends its advertisement.
start_peripheral() {
    local log=$AIRRIDE_LOG_DIR/$1.log memory=$AIRRIDE_LOG_DIR/$1-memory
    shift
    [ -x "$AIRRIDE_BUILD/bin/airride-peripheral" ] || fail "no $AIRRIDE_BUILD/bin/airride-peripheral"
    mkdir -p "$memory"
    start_bg "$AIRRIDE_BUILD/bin/airride-peripheral" --adapter "$PERIPHERAL_ADAPTER" --data-dir "$memory" "$@" \
        >"$log" 2>&1
    # shellcheck disable=SC2034 # used by the scenario that started it
    PERIPHERAL_PID=$!
    wait_until 30 advertising_through_bluez "$PERIPHERAL_ADAPTER" \
        || fail "the peripheral on $PERIPHERAL_ADAPTER does not advertise: $(cat "$log")"
}

# start_console NAME [OPTIONS...]: the console tool logging to
# $AIRRIDE_LOG_DIR/NAME.log; console_send LINE types a line into it.
start_console() {
    local log=$AIRRIDE_LOG_DIR/$1.log fifo=/run/airride/$AIRRIDE_SCENARIO-$1.in
    shift
    mkdir -p /run/airride # 9p shares no pipes
    [ -x "$AIRRIDE_BUILD/bin/airride-console" ] || fail "no $AIRRIDE_BUILD/bin/airride-console"
    rm -f "$fifo"
    mkfifo "$fifo"
    # Held open for reading and writing, so neither end blocks; the console
    # gets only the reading end, so closing ours ends its input.
    exec {CONSOLE_IN}<>"$fifo"
    start_bg "$AIRRIDE_BUILD/bin/airride-console" "$@" <"$fifo" >"$log" 2>&1 {CONSOLE_IN}>&-
    CONSOLE_PID=$!
}
console_send() {
    echo "$1" >&"$CONSOLE_IN"
}
# Ends the console as its end of input would: it lets go of the relays and quits.
stop_console() {
    exec {CONSOLE_IN}>&-
    wait "$CONSOLE_PID"
}
