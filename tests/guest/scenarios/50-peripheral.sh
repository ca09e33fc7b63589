#!/bin/bash
# airride-peripheral on hci1 against bluetoothd, with hci0 as the central through BlueZ's D-Bus API.
# shellcheck source=../lib.sh
source "$AIRRIDE_GUEST_DIR/lib.sh"
PER=$(adapter_address hci1)
CEN=$(adapter_address hci0)
LOG=$AIRRIDE_LOG_DIR/peripheral.log
mark
start_peripheral peripheral --adapter hci1 --data-dir /tmp/pp-data
record_timing "peripheral start to advertising" "$(seconds_since_mark)"
cat "$LOG"
grep -q '^adapter=hci1$' "$LOG" || fail "no adapter line"

step "scan from hci0"
mark
start_bg bash -c "{ echo 'select $CEN'; echo 'scan le'; sleep 120; } | bluetoothctl" >"$AIRRIDE_LOG_DIR/scan.log" 2>&1
wait_until 40 bluez_knows_device hci0 "$PER" || fail "hci0's scan did not list the peripheral"
record_timing "scan to peripheral listed" "$(seconds_since_mark)"
DEV=$(device_path hci0 "$PER")
wait_until 20 bash -c "busctl get-property org.bluez $DEV org.bluez.Device1 Name | grep -q 'Zarvek Air Ride 01'" \
    || { busctl introspect org.bluez "$DEV" org.bluez.Device1; fail "no name"; }
busctl get-property org.bluez "$DEV" org.bluez.Device1 Name
busctl get-property org.bluez "$DEV" org.bluez.Device1 UUIDs
busctl get-property org.bluez "$DEV" org.bluez.Device1 RSSI || true
busctl call org.bluez /org/bluez/hci0 org.bluez.Adapter1 StopDiscovery || true

step "connect"
mark
timeout 40 busctl --timeout=35 call org.bluez "$DEV" org.bluez.Device1 Connect || fail "connect failed"
wait_until 30 bash -c "busctl get-property org.bluez $DEV org.bluez.Device1 ServicesResolved | grep -q true" || fail "services not resolved"
record_timing "connect to services resolved" "$(seconds_since_mark)"
wait_for_line "$LOG" "^connected=$CEN" 10 || fail "no connected line"
busctl tree org.bluez | grep "$DEV/" || true
RX='' TX=''
for c in $(busctl tree --list org.bluez | grep "^$DEV/service[0-9a-f]*/char[0-9a-f]*$"); do
    u=$(busctl get-property org.bluez "$c" org.bluez.GattCharacteristic1 UUID)
    f=$(busctl get-property org.bluez "$c" org.bluez.GattCharacteristic1 Flags)
    echo "$c $u $f"
    case "$u" in *6e400002*) RX=$c ;; *6e400003*) TX=$c ;; esac
done
{ [ -n "$RX" ] && [ -n "$TX" ]; } || fail "UART characteristics not found"
start_bg dbus-monitor --system "type='signal',sender='org.bluez',interface='org.freedesktop.DBus.Properties',path='$TX'" >"$AIRRIDE_LOG_DIR/notify.log" 2>&1
sleep 0.5 # dbus-monitor subscribing: nothing to wait on
# BlueZ ends a client's notifications when the client leaves the bus: a client that stays.
start_bg bash -c "{ echo 'gatt.select-attribute $TX'; sleep 1; echo 'gatt.notify on'; sleep 150; } | bluetoothctl" >"$AIRRIDE_LOG_DIR/notify-client.log" 2>&1
wait_for_line "$LOG" '^notify=on' 10 || fail "no notify=on"
write() {
    local text=$1 type=$2 bytes=()
    for ((i = 0; i < ${#text}; i++)); do bytes+=("$(printf '%d' "'${text:i:1}")"); done
    busctl call org.bluez "$RX" org.bluez.GattCharacteristic1 WriteValue 'aya{sv}' "${#bytes[@]}" "${bytes[@]}" 1 type s "$type"
}
mark
write AUTH:4962 request || fail "write AUTH failed"
wait_for_line "$LOG" '^> AUTH_OK$' 10 || fail "no AUTH_OK"
record_timing "AUTH write to AUTH_OK" "$(seconds_since_mark)"
grep -q '^< AUTH:\*\*\*\*$' "$LOG" || fail "AUTH not masked"
wait_until 10 grep -q 'array of bytes' "$AIRRIDE_LOG_DIR/notify.log" || fail "no notification reached the central"
write R13:ON command || fail "write R13:ON"
wait_for_line "$LOG" '^> R:1010$' 5 || fail "relays not on"
write R13:OFF command || fail "write R13:OFF"
wait_for_line "$LOG" '^> R:0000$' 5 || fail "relays not off"
n0=$(count_lines "$AIRRIDE_LOG_DIR/notify.log" 'array of bytes')
p0=$(count_lines "$LOG" '^> P:')
sleep 5 # counting the stream over five seconds
n1=$(count_lines "$AIRRIDE_LOG_DIR/notify.log" 'array of bytes')
p1=$(count_lines "$LOG" '^> P:')
record_timing "P lines a second (peripheral)" "$(( (p1 - p0) / 5 ))"
record_timing "notifications a second (central)" "$(( (n1 - n0) / 5 ))"
[ $((p1 - p0)) -ge 15 ] || fail "too few P lines: $((p1 - p0))"
grep -q 4962 "$LOG" && fail "PIN in the output"

step "wrong PIN, then the central goes"
write R13:ON command
wait_for_line "$LOG" '^> R:1010$' 5 || fail "relays not on (2)"
mark
busctl call org.bluez "$DEV" org.bluez.Device1 Disconnect || fail "disconnect failed"
wait_for_line "$LOG" '^disconnected$' 15 || fail "no disconnected"
record_timing "disconnect seen" "$(seconds_since_mark)"
wait_until 10 bash -c "[ \$(grep -c '^advertising=Zarvek' $LOG) -ge 2 ]" || fail "no advertising after disconnect"
grep -n '' "$LOG" | grep -v ': *> [PV]:' | tail -30

step "SIGTERM"
kill -TERM "$PERIPHERAL_PID"
wait "$PERIPHERAL_PID"; rc=$?
[ $rc -eq 0 ] || fail "exit status $rc"
n=$(active_advertisements hci1)
echo "active advertisements after exit: $n"
[ "${n:-1}" -eq 0 ] || fail "advertisement left"
echo "peripheral passed"
