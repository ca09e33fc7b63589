#!/bin/bash
# A session of the console with our peripheral: login, relays in order, the
# stream's rate, and a 5 s loss of the peripheral's adapter.
# shellcheck source=../lib.sh
source "$AIRRIDE_GUEST_DIR/lib.sh"

start_peripheral peripheral --name "Zarvek Air Ride 01"
PLOG=$AIRRIDE_LOG_DIR/peripheral.log
LOG=$AIRRIDE_LOG_DIR/console.log
start_console console --pin "$SIMULATOR_PIN"

step "login"
wait_for_line "$LOG" '^connectionState=connecting' 60 || fail "the console never connected"
mark
wait_for_line "$LOG" '^connectionState=authenticated' 30 || fail "the console did not log in"
record_timing "connect to logged in" "$(seconds_since_mark)"
grep -q '^< AUTH:\*' "$PLOG" || fail "the peripheral did not log the masked login"
grep -q "$SIMULATOR_PIN" "$PLOG" "$LOG" && fail "the PIN shows in a log"
# Connected, BlueZ names the device by the peer's GAP name.
DEV=$(device_path hci0 "$(adapter_address "$PERIPHERAL_ADAPTER")")
gap_name_taken() { busctl get-property org.bluez "$DEV" org.bluez.Device1 Name | grep -q '"BlueZ 5.66"'; }
wait_until 10 gap_name_taken || fail "BlueZ's name of the device is $(busctl get-property org.bluez "$DEV" org.bluez.Device1 Name)"

step "relay 1 on and off"
console_send "R1:ON"
wait_for_line "$PLOG" '^< R1:ON$' 10 || fail "R1:ON did not reach the peripheral"
wait_for_line "$LOG" '^relayStates=1000$' 10 || fail "the console did not see relay 1 on"
console_send "R1:OFF"
wait_for_line "$PLOG" '^< R1:OFF$' 10 || fail "R1:OFF did not reach the peripheral"
wait_for_line "$LOG" '^relayStates=0000$' 10 || fail "the console did not see relay 1 off"
[ "$(grep -E '^< R1:O(N|FF)$' "$PLOG" | tr '\n' ' ')" = "< R1:ON < R1:OFF " ] \
    || fail "the peripheral got the relay commands out of order: $(grep '^< R' "$PLOG" | tr '\n' ' ')"

step "pressure stream"
before=$(count_lines "$LOG" '^< P:')
mark
sleep 5 # counting the lines of a 5 s stretch of the stream
after=$(count_lines "$LOG" '^< P:')
window=$(seconds_since_mark)
rate=$(awk -v n=$((after - before)) -v t="$window" 'BEGIN { printf "%.1f", n / t }')
record_timing "P: lines a second" "$rate"
awk -v r="$rate" 'BEGIN { exit !(r >= 3) }' || fail "only $rate P: lines a second"

step "the peripheral's adapter off for 5 s"
authenticated_before=$(count_lines "$LOG" '^connectionState=authenticated')
mark
adapter_off "$PERIPHERAL_ADAPTER" || fail "cannot switch $PERIPHERAL_ADAPTER off"
wait_for_line "$LOG" '^connectionState=(disconnected|error|scanning|connecting)' 30 \
    || fail "the console did not report the loss"
record_timing "adapter off to loss reported" "$(seconds_since_mark)"
sleep 5 # the outage itself
adapter_on "$PERIPHERAL_ADAPTER" || fail "cannot switch $PERIPHERAL_ADAPTER on"
on_mark=$(uptime_centis)
# Counted on each try, not once when wait_until is called.
logged_in_again() { [ "$(count_lines "$LOG" '^connectionState=authenticated')" -gt "$authenticated_before" ]; }
wait_until 90 logged_in_again || fail "the console did not reconnect and log in by itself"
record_timing "adapter on to logged in again" "$(centis_to_seconds $(($(uptime_centis) - on_mark)))"
record_timing "loss and reconnect (off, 5 s, on, logged in)" "$(seconds_since_mark)"
grep -q '^< P:' <(tail -n 5 "$LOG") || wait_for_line "$LOG" '^< P:' 10 || fail "no stream after the reconnect"

stop_console
echo "console log tail:"
tail -n 20 "$LOG"

step "a new scan lists it by the name it advertises, not by BlueZ's"
gap_name_taken || fail "BlueZ's name is not the GAP name before the scan"
SCAN_LOG=$AIRRIDE_LOG_DIR/console-scan.log
start_console console-scan --scan
wait "$CONSOLE_PID" || fail "--scan found nothing: $(cat "$SCAN_LOG")"
cat "$SCAN_LOG"
grep -q 'Zarvek Air Ride 01$' "$SCAN_LOG" || fail "the scan does not list \"Zarvek Air Ride 01\""
if grep -q 'BlueZ 5.66' "$SCAN_LOG" "$LOG"; then fail "the console shows BlueZ's name of the controller"; fi
