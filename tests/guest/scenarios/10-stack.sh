#!/bin/bash
# The stack itself: two powered LE controllers, and one's advertisement seen
# by the other's scan, through the kernel (btmgmt) and through bluetoothd.
# shellcheck source=../lib.sh
source "$AIRRIDE_GUEST_DIR/lib.sh"

for hci in hci0 hci1; do
    adapter_powered "$hci" || fail "$hci is not powered"
    mgmt -i "$hci" info | grep -qE 'current settings:.* le' || fail "$hci has no LE"
done
SCANNER=$(adapter_address hci0)
ADVERTISER=$(adapter_address hci1)
{ [ -n "$SCANNER" ] && [ -n "$ADVERTISER" ] && [ "$SCANNER" != "$ADVERTISER" ]; } \
    || fail "the adapters' addresses are '$SCANNER' and '$ADVERTISER'"
echo "hci0 $SCANNER, hci1 $ADVERTISER"

step "hci1 advertises"
mgmt -i hci1 name airride-adv >/dev/null
mgmt -i hci1 connectable on >/dev/null
# bluetoothd lists only LE devices whose flags say discoverable.
mgmt -i hci1 discov on >/dev/null
mgmt -i hci1 advertising on || fail "hci1 does not advertise"

step "hci0 finds it through the management interface"
# btmgmt writes its output when the discovery (about 10 s) has ended.
FIND_LOG=$AIRRIDE_LOG_DIR/find.log
timeout 30 btmgmt -i hci0 find -l <&"$AIRRIDE_NO_INPUT" >"$FIND_LOG" 2>&1
grep -A3 "dev_found: $ADVERTISER " "$FIND_LOG" || fail "hci0's scan did not see hci1"

step "hci0 finds it through bluetoothd"
SCAN_LOG=$AIRRIDE_LOG_DIR/bluetoothctl.log
start_bg bash -c "{ echo 'select $SCANNER'; echo 'scan le'; sleep 30; } | bluetoothctl" >"$SCAN_LOG" 2>&1
wait_for_line "$SCAN_LOG" "Controller $SCANNER Discovering: yes" 10 || fail "bluetoothd's discovery on hci0 did not start"
# btvirt passes an advertisement on only when advertising or scanning is switched on.
mgmt -i hci1 advertising off >/dev/null
mark
mgmt -i hci1 advertising on >/dev/null
wait_until 20 bluez_knows_device hci0 "$ADVERTISER" || fail "bluetoothd's discovery on hci0 did not list hci1"
record_timing "advertising on to listed by bluetoothd" "$(seconds_since_mark)"
stop_bg
mgmt -i hci1 advertising off >/dev/null
echo "both scans saw the advertisement"
