#!/usr/bin/env bash
# Boots a qemu guest in which the kernel's Bluetooth stack, bluetoothd and two
# emulated LE controllers (btvirt) run, and runs each scenario script of a
# folder inside it, all in one boot. The guest sees the host's root read-only
# (with a throw-away overlay), so it runs the host's own bluez and our build.
#
#   run-guest.sh BUILD_DIR SCENARIO_DIR_OR_FILE...
#
# Exits with 0 only when every scenario passed. Prints the guest's log when
# anything failed, and the timings either way. Environment:
#   AIRRIDE_GUEST_TIMEOUT    seconds for the whole guest (default 900)
#   AIRRIDE_SCENARIO_TIMEOUT seconds for one scenario (default 240)
#   AIRRIDE_GUEST_KERNEL     kernel image (default: the newest /boot/vmlinuz-*)
#   AIRRIDE_GUEST_CPUS       virtual CPUs (default 2)
#   AIRRIDE_GUEST_KEEP       a folder to keep the results and logs in
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
    echo "bluez guest: $*" >&2
    exit 1
}

[ $# -ge 2 ] || fail "usage: run-guest.sh BUILD_DIR SCENARIO_DIR_OR_FILE..."
BUILD=$(realpath "$1")
shift
[ -d "$BUILD/bin" ] || fail "no build folder with bin/ at $BUILD"
SCENARIOS=()
for arg in "$@"; do
    if [ -d "$arg" ]; then
        for f in "$arg"/*.sh; do
            [ -f "$f" ] && SCENARIOS+=("$(realpath "$f")")
        done
    elif [ -f "$arg" ]; then
        SCENARIOS+=("$(realpath "$arg")")
    else
        fail "no scenario at $arg"
    fi
done
[ ${#SCENARIOS[@]} -gt 0 ] || fail "no scenario scripts (*.sh) in $*"

GUEST_TIMEOUT=${AIRRIDE_GUEST_TIMEOUT:-900}
SCENARIO_TIMEOUT=${AIRRIDE_SCENARIO_TIMEOUT:-240}
CPUS=${AIRRIDE_GUEST_CPUS:-2}

# What the guest needs from the host; each missing piece is named, never skipped.
QEMU=$(command -v qemu-system-x86_64) || fail "qemu-system-x86_64 is not installed (Debian package qemu-system-x86)"
BUSYBOX=$(command -v busybox) || fail "busybox is not installed (Debian package busybox-static)"
file -L "$BUSYBOX" | grep -q 'statically linked' || fail "$BUSYBOX is not static (Debian package busybox-static)"
KERNEL=${AIRRIDE_GUEST_KERNEL:-$(find /boot -maxdepth 1 -name 'vmlinuz-*' 2>/dev/null | sort -V | tail -n 1)}
{ [ -n "$KERNEL" ] && [ -r "$KERNEL" ]; } || fail "no readable kernel image in /boot (Debian package linux-image-amd64)"
KVER=${KERNEL##*/vmlinuz-}
MODULES=/lib/modules/$KVER
[ -f "$MODULES/modules.dep" ] || fail "no modules for kernel $KVER in $MODULES"
for tool in btvirt btmgmt bluetoothctl dbus-daemon; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (Debian packages bluez, bluez-test-tools, dbus)"
done
[ -x /usr/libexec/bluetooth/bluetoothd ] || fail "bluetoothd is not installed (Debian package bluez)"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/airride-guest.XXXXXX")
# shellcheck disable=SC2317 # called by the EXIT trap
cleanup() {
    if [ -n "${AIRRIDE_GUEST_KEEP:-}" ]; then
        mkdir -p "$AIRRIDE_GUEST_KEEP"
        cp -r "$WORK/results" "$WORK/serial.log" "$AIRRIDE_GUEST_KEEP"/ 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
RESULTS=$WORK/results
mkdir -p "$WORK/initramfs"/{bin,dev,proc,sys,modules} "$RESULTS"

# The initramfs: static busybox, the modules that reach the host's root
# (virtio, 9p, overlay) and Bluetooth's in load order (loading them from
# memory is much quicker than over 9p under TCG), and the first-stage init.
IRD=$WORK/initramfs
cp "$BUSYBOX" "$IRD/bin/busybox"
: >"$IRD/modules.order"
for module in virtio_pci 9pnet_virtio 9p overlay bluetooth hci_vhci; do
    deps=$(modprobe -S "$KVER" --show-depends "$module" 2>&1) || fail "kernel $KVER lacks module $module: $deps"
    while read -r verb path _; do
        [ "$verb" = insmod ] || continue
        name=$(basename "$path")
        grep -qx "$name" "$IRD/modules.order" && continue
        case "$path" in
        *.ko) cp "$path" "$IRD/modules/" ;;
        *.ko.xz) xz -dc "$path" >"$IRD/modules/${name%.xz}"; name=${name%.xz} ;;
        *.ko.zst) zstd -qdc "$path" >"$IRD/modules/${name%.zst}"; name=${name%.zst} ;;
        esac
        echo "$name" >>"$IRD/modules.order"
    done <<<"$deps"
done
cp "$HERE/initramfs-init.sh" "$IRD/init"
chmod +x "$IRD/init"
printf 'GUEST_INIT=%q\n' "$HERE/guest-init.sh" >"$IRD/guest.env"
(cd "$IRD" && find . | "$BUSYBOX" cpio -o -H newc 2>/dev/null | gzip -1) >"$WORK/initramfs.gz"

# What the second stage reads from the results share.
{
    printf 'AIRRIDE_BUILD=%q\n' "$BUILD"
    printf 'AIRRIDE_GUEST_DIR=%q\n' "$HERE"
    printf 'AIRRIDE_SCENARIO_TIMEOUT=%q\n' "$SCENARIO_TIMEOUT"
    printf 'AIRRIDE_SCENARIOS=('
    printf '%q ' "${SCENARIOS[@]}"
    printf ')\n'
} >"$RESULTS/guest.env"

# Lines of the serial console, each with the host's seconds since the start.
micros() { echo "${EPOCHREALTIME/./}"; }
seconds_since() { local d=$(($(micros) - $1)); printf '%d.%02d' $((d / 1000000)) $((d % 1000000 / 10000)); }
START=$(micros)
stamp() {
    local line
    while IFS= read -r line; do
        printf '[%7s] %s\n' "$(seconds_since "$START")" "${line%$'\r'}"
    done
}

echo "bluez guest: kernel $KVER under TCG, ${#SCENARIOS[@]} scenario(s), limit ${GUEST_TIMEOUT}s"
# KVM here is a nested backend that cannot boot this kernel: TCG on every machine.
set +e
timeout --kill-after=10 "$GUEST_TIMEOUT" "$QEMU" \
    -accel tcg,thread=multi -smp "$CPUS" -m 1536 -cpu max \
    -nodefaults -no-user-config -display none -no-reboot \
    -kernel "$KERNEL" -initrd "$WORK/initramfs.gz" \
    -append "console=ttyS0 panic=-1 quiet loglevel=4 rdinit=/init" \
    -serial stdio -monitor none \
    -fsdev local,id=hostroot,path=/,security_model=none,readonly=on,multidevs=remap \
    -device virtio-9p-pci,fsdev=hostroot,mount_tag=hostroot \
    -fsdev local,id=results,path="$RESULTS",security_model=none \
    -device virtio-9p-pci,fsdev=results,mount_tag=results \
    </dev/null 2>&1 | stamp >"$WORK/serial.log"
qemu_status=${PIPESTATUS[0]}
set -e
WHOLE=$(seconds_since "$START")

status=0
[ "$qemu_status" -eq 0 ] || { echo "bluez guest: qemu ended with status $qemu_status (124: the ${GUEST_TIMEOUT}s limit)"; status=1; }
[ -f "$RESULTS/finished" ] || { echo "bluez guest: the guest did not finish its scenarios"; status=1; }
[ -f "$RESULTS/ready" ] || { echo "bluez guest: the guest never had two powered controllers"; status=1; }

for scenario in "${SCENARIOS[@]}"; do
    name=$(basename "$scenario" .sh)
    dir=$RESULTS/scenarios/$name
    if [ ! -f "$dir/status" ]; then
        echo "== $name: not run"
        status=1
        continue
    fi
    rc=$(cat "$dir/status")
    if [ "$rc" = 0 ]; then
        echo "== $name: passed"
    else
        echo "== $name: FAILED (status $rc)"
        sed 's/^/   | /' "$dir/output.log"
        for log in "$dir"/*.log; do
            [ "$log" = "$dir/output.log" ] && continue
            echo "   -- $(basename "$log")"
            tail -n 60 "$log" | sed 's/^/   | /'
        done
        status=1
    fi
done

if [ "$status" -ne 0 ]; then
    echo "== guest console"
    cat "$WORK/serial.log"
    for log in "$RESULTS"/*.log; do
        [ -f "$log" ] || continue
        echo "== guest $(basename "$log")"
        tail -n 80 "$log"
    done
fi

echo "== timings (seconds)"
ready_line=$(grep -m1 'airride-guest: controllers ready' "$WORK/serial.log" || true)
# The kernel's time stamp of that line: "[   12.345678] ...".
[[ $ready_line =~ ^\[\ *([0-9.]*)\] ]] && echo "boot to two powered controllers: ${BASH_REMATCH[1]} (host clock)"
[ -f "$RESULTS/timings" ] && cat "$RESULTS/timings"
echo "whole guest run: $WHOLE (host clock)"
exit $status
