#!/usr/bin/env bash
# Ends the sessions of every test slot's prefix (their keepers, servers, services and desktops),
# as ctest does after the last Windows test. The prefixes stay; the next run holds new sessions.
tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$tools/wine-env.sh" template || exit 2
for prefix in "$wine_prefixes"/[0-9]*; do
    [ -f "$prefix/.qm-created" ] || continue
    (. "$tools/wine-env.sh" "${prefix##*/}" && . "$tools/wine-session.sh" && stop_session) &
done
wait
