# Shared by the end-to-end scripts: a private X display when none is given,
# a scratch copy of the laid-out game, polling, screenshots, and driving the
# start window. Source it after setting `probe` (tarvex_screen_probe) and
# `screens` (where screenshots go).
repository=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

if [ -z "${DISPLAY:-}" ]; then
    source "$repository/tools/setup/xvfb.sh"
    start_virtual_display
fi
export SDL_AUDIODRIVER=dummy
# Windows mapped before the window manager runs are placed and focused
# differently: wait until it has announced itself.
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

work=$(mktemp -d)
game_pid=
cleanup() {
    if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
    if [ -n "${WM_PID:-}" ]; then kill "$WM_PID" "$XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT
# A timeout's TERM still cleans up: the program and a private display.
trap 'exit 1' INT TERM
mkdir -p "$screens"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# wait_until SECONDS COMMAND...: polls every tenth of a second.
wait_until() {
    local tries=$(( $1 * 10 ))
    shift
    for _ in $(seq "$tries"); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

eval "$(xdotool getdisplaygeometry --shell | sed 's/^/screen_/' | tr 'A-Z' 'a-z')"

# A fresh copy of the game without settings or highscores, in $1.
copy_game() {
    rm -rf "$1"
    cp -r "$game_source" "$1"
    rm -f "$1/Data/Setting.dat" "$1/Data/Highscore.dat"
}

# screenshot NAME: the whole screen into $screens/NAME.xwd.
screenshot() { xwd -root -silent -out "$screens/$1.xwd"; }
# shot_pixels NAME near|count ...: the probe on a screenshot.
shot_pixels() {
    local name=$1
    shift
    "$probe" -f "$screens/$name.xwd" "$@"
}
pixels() { "$probe" "$@"; }

# The menu and text screens stand on white; the menu has a red item.
screen_is_white() { [ "$(pixels count 255 255 255)" -gt $(( screen_width * screen_height / 2 )) ]; }
menu_shows() { screen_is_white && [ "$(pixels count 255 0 0)" -gt 0 ]; }
# A game frame: the white overlay text stands in the top left corner on the
# 3D scene instead of on a white screen.
game_shows() {
    local white
    white=$(pixels count 255 255 255 0 0 260 100)
    [ "$white" -gt 500 ] && [ "$white" -lt 10000 ]
}
# The highscore table: its title stands on line 0 of ten, far above the
# first line of the menu.
highscore_shows() {
    screen_is_white && [ "$(pixels count 0 0 0 0 $(( screen_height / 2 - 205 )) "$screen_width" 50)" -gt 100 ]
}
game_running() { kill -0 "$game_pid" 2>/dev/null; }
game_ended() { ! game_running; }
start_window() { xdotool search --onlyvisible --name '^Tarvex$' | head -1 | grep .; }

press() {
    xdotool key "$1"
    sleep 0.3
}

# launch GAME_DIR: starts the program and waits for its start window, whose
# geometry lands in X, Y, WIDTH and HEIGHT.
launch() {
    "$1/tarvex" &
    game_pid=$!
    wait_until 20 start_window || fail "the start window did not show"
    eval "$(xdotool getwindowgeometry --shell "$(start_window)")"
}

# Types a name into the start window and clicks "ENTER".
enter_name() {
    xdotool mousemove $(( X + 256 + 78 )) $(( Y + 328 + 10 )) click 1
    sleep 0.3
    xdotool type --delay 50 "$1"
    sleep 0.3
    xdotool mousemove $(( X + 84 + 80 )) $(( Y + 412 + 26 )) click 1
}

# wait_for_end SECONDS: the program's exit status lands in $status.
wait_for_end() {
    wait_until "$1" game_ended || fail "the program did not end within $1 s"
    status=0
    wait "$game_pid" || status=$?
    game_pid=
}

# Down, Down, Down and Return on the menu: "Exit game".
exit_from_menu() {
    press Down
    press Down
    press Down
    press Return
}

# highscore_entry FILE INDEX: "name score" of entry INDEX (0 to 4).
highscore_entry() {
    local offset=$(( 32 * $2 ))
    local length score name
    length=$(od -A n -t d2 -j "$offset" -N 2 --endian=little "$1" | tr -d ' ')
    name=$(dd if="$1" bs=1 skip=$(( offset + 2 )) count="$length" status=none)
    score=$(od -A n -t d2 -j $(( offset + 16 )) -N 2 --endian=little "$1" | tr -d ' ')
    echo "$name $score"
}
