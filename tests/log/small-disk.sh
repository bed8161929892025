#!/bin/sh
# small-disk.sh mount|unmount DIR: a 64 KiB tmpfs on DIR for the full-disk test, marked by the file
# .small-disk. Where mounting is not allowed (not root) DIR stays unmarked and the test skips.
set -u
action=$1
dir=$2
case $action in
mount)
    mkdir -p "$dir"
    # A mount left by an interrupted run goes first, so the test starts on an empty disk.
    if mountpoint -q "$dir"; then umount "$dir"; fi
    if mount -t tmpfs -o size=64k,mode=0777 qm-small-disk "$dir"; then
        touch "$dir/.small-disk"
    else
        echo "cannot mount a tmpfs on $dir: the full-disk test will skip"
    fi
    ;;
unmount)
    if mountpoint -q "$dir"; then umount "$dir" || umount -l "$dir"; fi
    rmdir "$dir" 2>/dev/null
    ;;
esac
exit 0
