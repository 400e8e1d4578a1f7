# Starts a private Xvfb with a window manager for the display and
# end-to-end tests, and stops it when the calling script exits.
start_virtual_display() {
    local display_number=$(( 90 + RANDOM % 400 ))
    while [ -e "/tmp/.X${display_number}-lock" ]; do
        display_number=$(( display_number + 1 ))
    done
    Xvfb ":${display_number}" -screen 0 1024x768x24 -nolisten tcp >/tmp/tarvex-xvfb.log 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":${display_number}"
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    openbox >/tmp/tarvex-openbox.log 2>&1 &
    WM_PID=$!
    # A full-screen window asked for before the window manager runs can
    # wait for ever for its configure event: wait until it has announced
    # itself.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    trap 'kill "$WM_PID" "$XVFB_PID" 2>/dev/null || true' EXIT
}
