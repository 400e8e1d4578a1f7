# Starts a private Xvfb with a window manager for the display and
# end-to-end tests, and stops both when the calling script exits. The
# server picks a free display number itself (-displayfd), so two runs at
# once never race for one; its log and the window manager's go into a
# folder of this run only. A server or window manager that is not ready
# within its deadline stops the calling script with what its log says.
#
# Deadlines are real time: on a loaded machine each try may take long, but
# the wait gives up only once the time has passed.
XVFB_READY_SECONDS=20

# xvfb_now_ms: milliseconds of real time.
xvfb_now_ms() { echo $(( ${EPOCHREALTIME//[.,]/} / 1000 )); }

# xvfb_fail MESSAGE LOG: says what went wrong, with the log, and fails.
xvfb_fail() {
    echo "start_virtual_display: $1" >&2
    [ ! -s "$2" ] || sed 's/^/    /' "$2" >&2
    return 1
}

start_virtual_display() {
    XVFB_LOGS=$(mktemp -d "${TMPDIR:-/tmp}/tarvex-xvfb.XXXXXX")
    local number_file="$XVFB_LOGS/display" deadline
    # -noreset: otherwise the server starts afresh when its last client
    # leaves, and the window manager, connecting right after xdpyinfo has
    # left, now and then finds no display (about one start in three on a
    # busy machine).
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$number_file" >"$XVFB_LOGS/xvfb.log" 2>&1 &
    XVFB_PID=$!
    trap 'kill "${WM_PID:-}" "$XVFB_PID" 2>/dev/null || true; rm -rf "$XVFB_LOGS"' EXIT

    # The server writes its number once it accepts connections.
    deadline=$(( $(xvfb_now_ms) + XVFB_READY_SECONDS * 1000 ))
    until [ -s "$number_file" ]; do
        kill -0 "$XVFB_PID" 2>/dev/null || { xvfb_fail "Xvfb ended at start-up" "$XVFB_LOGS/xvfb.log"; return 1; }
        [ "$(xvfb_now_ms)" -lt "$deadline" ] \
            || { xvfb_fail "Xvfb did not start within ${XVFB_READY_SECONDS} s" "$XVFB_LOGS/xvfb.log"; return 1; }
        sleep 0.05
    done
    export DISPLAY=":$(head -n 1 "$number_file")"
    xdpyinfo >/dev/null 2>&1 \
        || { xvfb_fail "Xvfb on $DISPLAY does not answer" "$XVFB_LOGS/xvfb.log"; return 1; }

    openbox >"$XVFB_LOGS/openbox.log" 2>&1 &
    WM_PID=$!
    # A full-screen window asked for before the window manager runs can
    # wait for ever for its configure event: wait until it has announced
    # itself.
    deadline=$(( $(xvfb_now_ms) + XVFB_READY_SECONDS * 1000 ))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$WM_PID" 2>/dev/null \
            || { xvfb_fail "the window manager ended at start-up" "$XVFB_LOGS/openbox.log"; return 1; }
        [ "$(xvfb_now_ms)" -lt "$deadline" ] || {
            xvfb_fail "the window manager did not start within ${XVFB_READY_SECONDS} s" "$XVFB_LOGS/openbox.log"
            return 1
        }
        sleep 0.1
    done
}
