#!/bin/bash
# The console's scan lists our peripheral by its advertised name, although
# the emulated radio reports no signal strength (RSSI 127); a second scan
# right after lists it again, although BlueZ still remembers it then.
# shellcheck source=../lib.sh
source "$AIRRIDE_GUEST_DIR/lib.sh"

NAME="Zarvek Air Ride 07"
start_peripheral peripheral --name "$NAME"
ADVERTISER=$(adapter_address "$PERIPHERAL_ADAPTER")
for scan in first second; do
    step "$scan scan"
    LOG=$AIRRIDE_LOG_DIR/console-$scan.log
    start_console "console-$scan" --scan
    wait_for_line "$LOG" '^scanning for' 30 || fail "the $scan scan did not start"
    mark
    wait_for_line "$LOG" "$NAME\$" 15 || fail "the $scan scan did not list \"$NAME\""
    if [ "$scan" = first ]; then record_timing "scan to listed" "$(seconds_since_mark)"; fi
    wait "$CONSOLE_PID"
    rc=$?
    cat "$LOG"
    [ "$rc" -eq 0 ] || fail "the $scan --scan ended with $rc"
    grep -q '^1 controller(s) found' "$LOG" || fail "the $scan scan's count is not 1"
    if [ "$scan" = first ]; then
        bluez_knows_device hci0 "$ADVERTISER" || fail "BlueZ forgot the controller at once"
    fi
done
