# Sourced after tools/wine/wine-env.sh: the session of that prefix (its server, services and desktop)
# and whether the prefix is healthy. WineSessionKeeper.exe holds a session open for a test run, so
# that no test starts or stops one; stopping the session ends it.
wine_keeper=$wine_build/WineSessionKeeper.exe
wine_keeper_output=$WINEPREFIX/.qm-keeper  # "ready" once the keeper holds the session
wine_keeper_pid=$WINEPREFIX/.qm-keeper-pid

# Whether a process runs in this prefix's session: Wine's processes carry the prefix they run in.
in_this_session() { grep -qzx "WINEPREFIX=$WINEPREFIX" "/proc/$1/environ" 2>/dev/null; }

session_held() {
    local pid
    pid=$(cat "$wine_keeper_pid" 2>/dev/null) && in_this_session "$pid" &&
        grep -qa WineSessionKeeper "/proc/$pid/cmdline" &&
        grep -q '^ready' "$wine_keeper_output" 2>/dev/null
}

# Starts the keeper, detached from our output, and waits until it holds the session (30 s at most).
hold_session() {
    if [ ! -f "$wine_keeper" ]; then
        echo "wine-session: $wine_keeper is not built" >&2
        return 1
    fi
    wine "$wine_keeper" </dev/null >"$wine_keeper_output" 2>/dev/null &
    echo $! >"$wine_keeper_pid"
    local step
    for ((step = 0; step < 600; step++)); do
        grep -q '^ready' "$wine_keeper_output" && return 0
        kill -0 $! 2>/dev/null || break
        sleep 0.05
    done
    echo "wine-session: no session for $WINEPREFIX within 30 s" >&2
    return 1
}

stop_session() {
    wineserver -k </dev/null >/dev/null 2>&1 || true  # none may be running
    rm -f "$wine_keeper_output" "$wine_keeper_pid"
}

services_running() {
    local pid count=0
    for pid in $(pgrep -f '\\services\.exe( |$)'); do
        if in_this_session "$pid"; then count=$((count + 1)); fi
    done
    echo $count
}

# A healthy prefix has its 32-bit side (an interrupted wineboot leaves it without), runs a program
# within 30 s, and has one set of services: concurrent starts have been seen to leave two.
prefix_healthy() {
    [ -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ] &&
        timeout 30 wine cmd /c exit 0 </dev/null >/dev/null 2>&1 &&
        [ "$(services_running)" -le 1 ]
}
