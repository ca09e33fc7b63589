#!/bin/bash
# Second stage of the Bluetooth test guest, run as its init on the overlaid
# host root: starts the system bus, bluetoothd and two emulated LE
# controllers, runs each scenario and leaves its output and status in the
# results share, then powers the guest off.
set -u
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
RESULTS=/airride-results
# shellcheck source=/dev/null # written by run-guest.sh for each boot
source "$RESULTS/guest.env"
export AIRRIDE_GUEST_DIR AIRRIDE_BUILD
# shellcheck source=lib.sh
source "$AIRRIDE_GUEST_DIR/lib.sh"

say() { echo "airride-guest: $*" >/dev/console; }

power_off() {
    sync
    busybox poweroff -f
    sleep 5 # poweroff -f returns only when it failed; ending init then panics, which also ends qemu
    exit 1
}

mount_basics() {
    mkdir -p /dev/pts /dev/shm
    mount -t devpts devpts /dev/pts
    mount -t tmpfs tmpfs /dev/shm
    mount -t tmpfs -o mode=755 tmpfs /run
    mkdir -p /run/dbus /run/user/0 /var/lib/bluetooth
    chmod 700 /run/user/0
    hostname airride-guest
}

reset_failures() { dmesg | grep -c 'Opcode 0x0c03 failed'; }
# Both controllers are listed, or one more has missed its reset.
# shellcheck disable=SC2317 # called by name through the wait helper
controllers_settled() {
    guest_controller_count_is 2 || [ "$(reset_failures)" -gt "$1" ]
}

# btvirt's first controller can miss its reset while the second is made under
# TCG; then it is gone from the management interface and a new btvirt is the cure.
start_controllers() {
    local attempt failures
    for attempt in 1 2 3; do
        failures=$(reset_failures)
        btvirt -L -l2 >"$RESULTS/btvirt.log" 2>&1 &
        BTVIRT_PID=$!
        if wait_until 20 controllers_settled "$failures" && guest_controller_count_is 2; then
            return 0
        fi
        say "btvirt attempt $attempt: $(mgmt info 2>&1 | grep -c '^hci') controller(s) listed, restarting"
        kill "$BTVIRT_PID" 2>/dev/null
        wait "$BTVIRT_PID" 2>/dev/null
        wait_until 10 guest_controller_count_is 0
    done
    return 1
}

start_stack() {
    dbus-daemon --system --fork --nopidfile || { say "cannot start the system bus"; return 1; }
    start_controllers || { say "btvirt never made two controllers"; return 1; }
    # BlueZ forgets a device a scan found $BLUEZ_TEMPORARY_TIMEOUT s (not its
    # default 30 s) after the scan, so waiting for that stays short.
    printf '[General]\nTemporaryTimeout = %d\n' "$BLUEZ_TEMPORARY_TIMEOUT" >/run/airride-bluetoothd.conf
    /usr/libexec/bluetooth/bluetoothd -n -f /run/airride-bluetoothd.conf >"$RESULTS/bluetoothd.log" 2>&1 &
    wait_until 20 bluez_has_adapters 2 || { say "bluetoothd does not list two adapters"; return 1; }
    local hci
    for hci in hci0 hci1; do
        # bluetoothd switches them on by itself; this covers a slow start.
        wait_until 10 adapter_powered "$hci" || mgmt -i "$hci" power on >/dev/null
        wait_until 10 adapter_powered "$hci" || { say "$hci is not powered"; return 1; }
    done
}

# Each scenario starts with both adapters powered and no device remembered;
# what it leaves running is ended with it.
run_scenario() {
    local script=$1 name dir started rc
    name=$(basename "$script" .sh)
    dir=$RESULTS/scenarios/$name
    mkdir -p "$dir"
    for hci in hci0 hci1; do
        adapter_powered "$hci" || mgmt -i "$hci" power on >/dev/null
    done
    forget_devices
    say "scenario $name"
    started=$(uptime_centis)
    AIRRIDE_LOG_DIR=$dir AIRRIDE_SCENARIO=$name timeout --kill-after=5 "$AIRRIDE_SCENARIO_TIMEOUT" \
        setsid bash "$script" >"$dir/output.log" 2>&1 </dev/null
    rc=$?
    [ "$rc" -eq 124 ] && echo "(ended by the ${AIRRIDE_SCENARIO_TIMEOUT}s limit)" >>"$dir/output.log"
    local pid
    for pid in $(pgrep '^airride-(cons|peri)'); do
        kill -KILL "$pid"
    done
    record_timing "$name: whole scenario" "$(centis_to_seconds $(($(uptime_centis) - started)))"
    echo "$rc" >"$dir/status"
    say "scenario $name ended with $rc"
}

main() {
    mount_basics
    export HOME=/root XDG_RUNTIME_DIR=/run/user/0 LANG=C.UTF-8
    say "second stage at $(centis_to_seconds "$(uptime_centis)") s of guest uptime"
    if ! start_stack; then
        mgmt info >"$RESULTS/btmgmt-info.log" 2>&1
        dmesg >"$RESULTS/dmesg.log"
        return
    fi
    say "controllers ready"
    record_timing "boot to two powered controllers (guest uptime)" "$(centis_to_seconds "$(uptime_centis)")"
    touch "$RESULTS/ready"
    local script
    for script in "${AIRRIDE_SCENARIOS[@]}"; do
        run_scenario "$script"
    done
    dmesg >"$RESULTS/dmesg.log"
    touch "$RESULTS/finished"
}

main
power_off
