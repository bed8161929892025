#!/bin/sh
# Prints the time, in seconds since 1970, that a release's files and signatures carry, so that two
# builds of one commit give the same bytes: SOURCE_DATE_EPOCH when set, else the time of the
# commit checked out here, else the earliest time a ZIP can hold (1980-01-01).
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
else
    git -C "$(dirname "$0")" log -1 --format=%ct 2>/dev/null || echo 315532800
fi
