#!/usr/bin/env bash
# Writes the seed corpus of fuzz_device_properties (see the input format at
# the top of fuzz_device_properties.cpp): one small file per kind of device
# property set, well-formed or not.
set -euo pipefail
OUT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/corpus/device_properties"
mkdir -p "$OUT"

# Keys (index into the target's key table) and value types.
ADDRESS=00 ALIAS=01 NAME=02 RSSI=03 UUIDS=04 MANUFACTURER=05 ADAPTER=08 CONNECTED=09
UTF8=00 UTF16=01 BYTES=02 INT16=03 INT32=04 DOUBLE=07 BOOL=08 LIST=09 VARLIST=0a MAP=0b OBJPATH=0c VARIANT=0d HUGE=0e

hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
# A length byte and the text's UTF-8 bytes.
text() { printf '%02x%s' "${#1}" "$(hex "$1")"; }
# Writes the hex digits given as arguments to the file named first.
seed() {
    local name=$1 digits
    shift
    digits=$(printf '%s' "$*" | tr -d ' ')
    # shellcheck disable=SC2059
    printf "$(printf '%s' "$digits" | sed 's/../\\x&/g')" >"$OUT/$name"
}

ADDR="$ADDRESS $UTF8 $(text C4:DE:E2:19:04:7A)"
SERVICE=6e400001-b5a3-f393-e0a9-e50e24dcca9e

seed controller "$ADDR" "$NAME $UTF8 $(text 'Zarvek Air Ride 07')" "$RSSI $INT16 ffc4" \
    "$UUIDS $LIST 01 00 $(text $SERVICE)"
seed phone "$ADDRESS $UTF8 $(text 5A:11:90:3C:22:E1)" "$ALIAS $UTF8 $(text Phone)" "$RSSI $INT16 ffba"
seed remembered_no_rssi "$ADDR" "$ALIAS $UTF8 $(text 'Zarvek Air Ride 07')" "$CONNECTED $BOOL 00"
seed no_address "$NAME $UTF8 $(text 'Zarvek Air Ride 01')" "$RSSI $INT16 ffc4"
seed address_bytes "$ADDRESS $BYTES $(text C4:DE:E2:19:04:7A)" "$RSSI $INT16 ffc4"
seed address_invalid "$ADDRESS $UTF8 $(text C4:DE:E2:19:04:ZZ)" "$RSSI $INT16 ffc4"
seed address_zero "$ADDRESS $UTF8 $(text 00:00:00:00:00:00)" "$RSSI $INT16 ffc4"
seed address_twice "$ADDR" "$ADDRESS $INT32 00000001" "$RSSI $INT16 ffc4"
seed name_invalid_utf8 "$ADDR" "$NAME $UTF8 06 5a c3 28 ff fe 41" "$RSSI $INT16 ffc4"
seed name_lone_surrogates "$ADDR" "$NAME $UTF16 06 d800 0041 dc00" "$RSSI $INT16 ffc4"
seed name_control "$ADDR" "$NAME $UTF8 $(text $'Zarvek\a Air\e Ride\r\n')" "$RSSI $INT16 ffc4"
seed name_huge "$ADDR" "$NAME $HUGE 04 0041 d83d ffff" "$RSSI $INT16 ffc4"
seed name_empty_alias_number "$ADDR" "$ALIAS $INT32 0000002a" "$NAME $UTF8 00" "$RSSI $INT16 ffc4"
seed rssi_not_available "$ADDR" "$RSSI $INT16 007f"
seed rssi_text "$ADDR" "$RSSI $UTF8 $(text -60)"
seed rssi_wraps "$ADDR" "$RSSI $INT32 0000ffc4"
seed rssi_double "$ADDR" "$RSSI $DOUBLE c04e000000000000"
seed uuids_mixed "$ADDR" "$RSSI $INT16 ffc4" \
    "$UUIDS $LIST 05 00 $(text $SERVICE) 00 $(text nonsense) 00 00 00 $(text 00000000-0000-0000-0000-000000000000) 00 $(text $SERVICE)"
seed uuids_text "$ADDR" "$RSSI $INT16 ffc4" "$UUIDS $UTF8 $(text $SERVICE)"
seed manufacturer_data "$ADDR" "$RSSI $INT16 ffc4" "$MANUFACTURER $MAP 02 0059 $BYTES 04 deadbeef 004c $VARLIST 02 $BOOL 01 $INT16 8000"
seed nested_variants "$ADDR" "$NAME $VARIANT $VARIANT $UTF8 $(text 'Zarvek Air Ride 07')" "$RSSI $VARIANT $INT16 ffc4"
seed adapter_path "$ADDR" "$ADAPTER $OBJPATH $(text /org/bluez/hci0)" "$RSSI $INT16 ffc4"
seed odd_key "$ADDR" "c8 $(text address) $UTF8 $(text 5A:11:90:3C:22:E1)" "c9 04 0041 0000 $BOOL 01"
seed truncated "$ADDR" "$NAME $UTF8 40 5a 61"
seed empty ""
