#!/bin/busybox sh
# shellcheck shell=dash # busybox ash, checked as the nearest shell shellcheck knows
# First stage of the Bluetooth test guest: reaches the host's root over 9p,
# lays a tmpfs overlay on it (so the guest can write without touching the
# host) and hands over to the second stage, which lives on the host's root.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev

halt_with() {
    echo "airride-guest: $*"
    poweroff -f
}

while read -r module; do
    insmod "/modules/$module" || halt_with "cannot load $module"
done </modules.order
# shellcheck source=/dev/null # written by run-guest.sh for each boot
. /guest.env

mkdir -p /lower /rw /newroot
# The host's root does not change during the run: cache it.
mount -t 9p -o trans=virtio,version=9p2000.L,ro,cache=loose,msize=262144 hostroot /lower \
    || halt_with "cannot mount the host's root"
mount -t tmpfs -o size=512m,mode=755 rw /rw
mkdir -p /rw/upper /rw/work
mount -t overlay -o lowerdir=/lower,upperdir=/rw/upper,workdir=/rw/work overlay /newroot \
    || halt_with "cannot lay the overlay on the host's root"
mkdir -p /newroot/airride-results
mount -t 9p -o trans=virtio,version=9p2000.L,cache=none,msize=262144 results /newroot/airride-results \
    || halt_with "cannot mount the results share"

for fs in proc sys dev; do
    mount --move "/$fs" "/newroot/$fs"
done
exec switch_root /newroot /bin/bash "$GUEST_INIT"
