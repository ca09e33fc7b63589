#!/bin/bash
# A wrong PIN is refused: the console stays connected but never logs in.
# shellcheck source=../lib.sh
source "$AIRRIDE_GUEST_DIR/lib.sh"

start_peripheral peripheral --name "Zarvek Air Ride 02"
PLOG=$AIRRIDE_LOG_DIR/peripheral.log
LOG=$AIRRIDE_LOG_DIR/console.log
start_console console --pin 1234
wait_for_line "$PLOG" '^< AUTH:' 60 || fail "the login never reached the peripheral"
wait_for_line "$PLOG" '^> AUTH_FAIL$' 10 || fail "the peripheral did not refuse the PIN"
wait_for_line "$LOG" '^< AUTH_FAIL$' 10 || fail "the console did not get the refusal"
console_send "R1:ON"
sleep 2 # a relay command that must not arrive: give it the time it would take
grep -q '^< R1:ON' "$PLOG" && fail "a relay command passed without a login"
grep -q '^connectionState=authenticated' "$LOG" && fail "the console logged in with a wrong PIN"
stop_console
cat "$LOG"
