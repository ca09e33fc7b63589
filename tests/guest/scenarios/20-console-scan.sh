#!/bin/bash
# The console's scan lists our peripheral by its advertised name, although
# the emulated radio reports no signal strength (RSSI 127).
source "$AIRRIDE_GUEST_DIR/lib.sh"

NAME="Zarvek Air Ride 07"
start_peripheral peripheral --name "$NAME"
LOG=$AIRRIDE_LOG_DIR/console.log
start_console console --scan
wait_for_line "$LOG" '^scanning for' 30 || fail "the scan did not start"
mark
wait_for_line "$LOG" "$NAME\$" 15 || fail "the scan did not list \"$NAME\""
record_timing "scan to listed" "$(seconds_since_mark)"
wait "$CONSOLE_PID"
rc=$?
cat "$LOG"
[ "$rc" -eq 0 ] || fail "--scan ended with $rc"
grep -q '^1 controller(s) found' "$LOG" || fail "the scan's count is not 1"
