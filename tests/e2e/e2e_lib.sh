# Shared by the end-to-end scripts: a private X display for each script, a
# scratch copy of the laid-out game, polling by a deadline, screenshots, and
# driving the start window. Source it after setting `probe`
# (tarvex_screen_probe) and `screens` (where screenshots go).
#
# Every process a script starts in the background goes through `track`;
# when the script ends, however it ends, each gets SIGTERM, a short wait,
# then SIGKILL, so that a failed script leaves nothing running.
repository=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

tracked_pids=()
# track PID: stopped by the cleanup unless untracked first.
track() { tracked_pids+=("$1"); }
untrack() {
    local kept=() pid
    for pid in "${tracked_pids[@]}"; do
        [ "$pid" = "$1" ] || kept+=("$pid")
    done
    tracked_pids=("${kept[@]}")
}

# stop_processes PID...: SIGTERM, up to STOP_GRACE seconds to end, then
# SIGKILL; each is reaped.
STOP_GRACE=3
stop_processes() {
    local pid alive deadline
    [ "$#" -gt 0 ] || return 0
    kill -TERM "$@" 2>/dev/null || true
    deadline=$(( ${EPOCHREALTIME//[.,]/} + STOP_GRACE * 1000000 ))
    while [ "${EPOCHREALTIME//[.,]/}" -lt "$deadline" ]; do
        alive=
        for pid in "$@"; do
            # A child that has ended but is not yet reaped is a zombie.
            if [ -e "/proc/$pid" ] && [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" != Z ]; then
                alive=1
            fi
        done
        [ -n "$alive" ] || break
        sleep 0.1
    done
    for pid in "$@"; do
        if [ -e "/proc/$pid" ] && [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" != Z ]; then
            echo "   (process $pid ignored SIGTERM for ${STOP_GRACE} s: killed)" >&2
            kill -KILL "$pid" 2>/dev/null || true
        fi
    done
    for pid in "$@"; do
        wait "$pid" 2>/dev/null || true
    done
}

work=$(mktemp -d)
# The game reads the player's options and pad mappings from here: a
# developer's own never change what a script sees, and no script writes
# into them.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
game_pid=
display_pids=()
cleanup() {
    set +e
    stop_processes "${tracked_pids[@]}"
    tracked_pids=()
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
    stop_processes "${display_pids[@]}"
}
trap cleanup EXIT
# A timeout's TERM still cleans up: the program and the private display.
trap 'exit 1' INT TERM

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Each script has an X display of its own with a window manager, whatever
# DISPLAY it was given: no window of another script can get in its way.
# The server picks a free display number itself, and never starts afresh
# when its last client leaves (-noreset): a window manager connecting just
# then would find no display.
start_own_display() {
    local number_file="$work/display" deadline
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$number_file" >"$work/xvfb.log" 2>&1 &
    display_pids+=("$!")
    deadline=$(( ${EPOCHREALTIME//[.,]/} + 10000000 ))
    until [ -s "$number_file" ]; do
        [ "${EPOCHREALTIME//[.,]/}" -lt "$deadline" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.05
    done
    export DISPLAY=":$(head -n 1 "$number_file")"
    openbox >"$work/openbox.log" 2>&1 &
    display_pids=("$!" "${display_pids[@]}")
    # Windows mapped before the window manager runs are placed and focused
    # differently: wait until it has announced itself.
    wait_until 10 eval "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" \
        || fail "the window manager did not start"
}

# wait_until SECONDS COMMAND...: polls about every tenth of a second until
# COMMAND succeeds or SECONDS of real time have passed, however long each
# try takes.
wait_until() {
    local deadline=$(( ${EPOCHREALTIME//[.,]/} + ${1%.*} * 1000000 ))
    shift
    while :; do
        if "$@" >/dev/null 2>&1; then return 0; fi
        [ "${EPOCHREALTIME//[.,]/}" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

export SDL_AUDIODRIVER=dummy
start_own_display
mkdir -p "$screens"

eval "$(xdotool getdisplaygeometry --shell | sed 's/^/screen_/' | tr 'A-Z' 'a-z')"

# A fresh copy of the game without settings or highscores, in $1.
copy_game() {
    rm -rf "$1"
    cp -r "$game_source" "$1"
    rm -f "$1/Data/Setting.dat" "$1/Data/Highscore.dat"
}

# place_on_pickup GAME_DIR: the player at (11.5, 0, 15) looking along +z,
# the weapon pickup half a unit ahead, the bot nine units ahead.
place_on_pickup() {
    printf '11.5,0,15\r\n0,0\r\n11.5,1.2,15.5\r\n0,0\r\n11.5,0,24\r\n0,0\r\n' >"$1/Data/Startup.dat"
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
# The new highscore entry stands in red.
new_entry_red() { [ "$(pixels count 255 0 0)" -gt 100 ]; }

# The held weapon of a round started from the Startup.dat of real_round.sh:
# its blue-grey gunmetal fills the bottom right of the screen and not the
# mirrored place on the left.
weapon_area() { echo $(( screen_width * 3 / 4 )) $(( screen_height * 2 / 3 )) $(( screen_width / 4 )) $(( screen_height / 3 )); }
mirror_area() { echo 0 $(( screen_height * 2 / 3 )) $(( screen_width / 4 )) $(( screen_height / 3 )); }
# gunmetal_pixels SHOT|- X Y W H: on a screenshot, or on the screen for -.
gunmetal_pixels() {
    if [ "$1" = - ]; then
        pixels near 56 70 72 10 "${@:2}"
    else
        shot_pixels "$1" near 56 70 72 10 "${@:2}"
    fi
}
weapon_shown() {
    local shot=${1:--}
    # shellcheck disable=SC2046
    [ "$(gunmetal_pixels "$shot" $(weapon_area))" -gt 5000 ] && [ "$(gunmetal_pixels "$shot" $(mirror_area))" -lt 500 ]
}
# wait_for_weapon SECONDS: the weapon comes into the hand a few frames after
# the pickup, and a loaded machine draws those frames late; fails after the
# deadline with what the last look saw (kept as no_weapon.xwd).
wait_for_weapon() {
    wait_until "$1" weapon_shown && return 0
    screenshot no_weapon
    # shellcheck disable=SC2046
    fail "the held weapon never showed ($(gunmetal_pixels no_weapon $(weapon_area)) gunmetal pixels," \
        "$(gunmetal_pixels no_weapon $(mirror_area)) on the left)"
}

game_running() { kill -0 "$game_pid" 2>/dev/null; }
game_ended() { ! game_running; }
start_window() { xdotool search --onlyvisible --name '^Tarvex$' | head -1 | grep .; }

# The visible window titled Tarvex that is a message box: lower than the
# start window, and larger than the small focus window that the program
# shows behind its full-screen display.
message_box() {
    local window X Y WIDTH HEIGHT SCREEN WINDOW
    for window in $(xdotool search --onlyvisible --name '^Tarvex$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)" || continue
        if [ "$HEIGHT" -lt 200 ] && [ "$WIDTH" -ge 300 ]; then
            echo "$window"
            return 0
        fi
    done
    return 1
}

# Keys go to whichever window has the focus; each script waits for what
# the key makes the program show, by a deadline, instead of sleeping.
press() { xdotool key "$1"; }

# press_until SECONDS KEY CHECK...: presses KEY until CHECK holds, again
# every few seconds while it does not, for at most SECONDS. For keys whose
# second press does no harm once the first has been taken (Return on a
# menu item, Escape on a text screen): a press that lands before the
# program reads its keys again is not lost for good.
press_until() {
    local seconds=$1 key=$2 deadline
    shift 2
    deadline=$(( ${EPOCHREALTIME//[.,]/} + seconds * 1000000 ))
    while :; do
        xdotool key "$key"
        wait_until 3 "$@" && return 0
        [ "${EPOCHREALTIME//[.,]/}" -lt "$deadline" ] || return 1
    done
}

# region_differs CHECKSUM X Y W H: the region no longer shows the picture
# whose checksum was taken.
region_differs() {
    local before=$1
    shift
    [ "$(pixels checksum "$@")" != "$before" ]
}

# The menu's five items stand in lines of MENU_LINE_HEIGHT pixels centred
# on the screen, the chosen one in red: menu_highlight prints its number.
# (Without its background picture the menu stands on whatever the screen
# showed before, so only the red is looked at.)
MENU_LINE_HEIGHT=40
menu_highlight() {
    local line top
    for line in 0 1 2 3 4; do
        top=$(( screen_height / 2 - MENU_LINE_HEIGHT * 5 / 2 + MENU_LINE_HEIGHT * line ))
        if [ "$(pixels count 255 0 0 0 "$top" "$screen_width" "$MENU_LINE_HEIGHT")" -gt 0 ]; then
            echo "$line"
            return 0
        fi
    done
    return 1
}
highlight_moved_from() {
    local now
    now=$(menu_highlight) && [ "$now" != "$1" ]
}

# menu_select ITEM: Up or Down until the menu shows ITEM (0 to 4) in red.
# The menu takes an arrow only once it has seen both arrows up since the
# last one, so a press that comes too soon after the last is ignored: each
# press is judged by the highlight it moves, and made again when it moved
# nothing.
menu_select() {
    local wanted=$1 seen deadline
    deadline=$(( ${EPOCHREALTIME//[.,]/} + 30000000 ))
    while :; do
        seen=$(menu_highlight) || seen=
        [ "$seen" != "$wanted" ] || return 0
        [ "${EPOCHREALTIME//[.,]/}" -lt "$deadline" ] || {
            screenshot no_menu_item
            fail "the menu never showed item $wanted chosen (it shows ${seen:-no chosen item})"
        }
        if [ -z "$seen" ]; then
            sleep 0.1
        elif [ "$seen" -lt "$wanted" ]; then
            xdotool key Down
            wait_until 3 highlight_moved_from "$seen" || true
        else
            xdotool key Up
            wait_until 3 highlight_moved_from "$seen" || true
        fi
    done
}

# "Exit game" chosen and Return pressed; the caller waits for the end.
exit_from_menu() {
    menu_select 4
    press Return
}

# The credits by their own layout: six lines of MENU_LINE_HEIGHT pixels
# centred on the screen (the game runs at the screen's size, the last
# resolution offered), black text on lines 0 ("CREDITS", short and
# centred), 2, 3 and 5, nothing on lines 1 and 4, above line 0 or below
# line 5, and nothing red. The highscore table has its title higher up and
# its lines elsewhere; the menu has a red item.
credits_line_y() { echo $(( screen_height / 2 - MENU_LINE_HEIGHT * (3 - $1) )); }
# black_in_rows FIRST_Y HEIGHT [X WIDTH]
black_in_rows() { pixels count 0 0 0 "${3:-0}" "$1" "${4:-$screen_width}" "$2"; }
credits_show() {
    screen_is_white && [ "$(pixels count 255 0 0)" -eq 0 ] || return 1
    local line
    for line in 0 2 3 5; do
        [ "$(black_in_rows "$(credits_line_y "$line")" "$MENU_LINE_HEIGHT")" -gt 50 ] || return 1
    done
    for line in 1 4; do
        [ "$(black_in_rows "$(credits_line_y "$line")" "$MENU_LINE_HEIGHT")" -eq 0 ] || return 1
    done
    [ "$(black_in_rows 0 "$(credits_line_y 0)")" -eq 0 ] || return 1
    [ "$(black_in_rows "$(credits_line_y 6)" $(( screen_height - $(credits_line_y 6) )))" -eq 0 ] || return 1
    # "CREDITS" is seven characters of 20 pixels: nothing of line 0 lies
    # further than 100 pixels from the middle.
    local middle=$(( screen_width / 2 ))
    [ "$(black_in_rows "$(credits_line_y 0)" "$MENU_LINE_HEIGHT" 0 $(( middle - 100 )))" -eq 0 ] &&
        [ "$(black_in_rows "$(credits_line_y 0)" "$MENU_LINE_HEIGHT" $(( middle + 100 )) $(( middle - 100 )))" -eq 0 ]
}

# start_program COMMAND...: runs the program in the background as $game_pid.
start_program() {
    "$@" &
    game_pid=$!
    track "$game_pid"
}

# launch GAME_DIR: starts the program and waits for its start window, whose
# geometry lands in X, Y, WIDTH and HEIGHT.
launch() {
    start_program "$1/tarvex"
    wait_for_start_window
}

# The start window is 577 x 486, centred on the screen, on its blue
# background. The window manager may place the window, and the program
# paint it, a moment after it maps: judged by a deadline, not at once.
# The check runs in this shell, so the geometry of the last look stays in
# X, Y, WIDTH and HEIGHT.
start_window_placed() {
    eval "$(xdotool getwindowgeometry --shell "$(start_window)")" || return 1
    [ "$WIDTH" -eq 577 ] && [ "$HEIGHT" -eq 486 ] \
        && [ "$X" -eq $(( (screen_width - 577) / 2 )) ] && [ "$Y" -eq $(( (screen_height - 486) / 2 )) ]
}
start_window_painted() { [ "$(pixels count 128 128 255)" -gt 150000 ]; }
wait_for_start_window() {
    wait_until 20 start_window || fail "the start window did not show"
    wait_until 10 start_window_placed || fail "start window is ${WIDTH:-?}x${HEIGHT:-?} at ${X:-?},${Y:-?}"
    wait_until 10 start_window_painted || fail "the start window's blue background is missing"
}

# The start window holds the keyboard focus (the window manager gives it
# on a click, a moment later): only then do typed keys reach it.
start_window_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(start_window)" ]; }

# Clicks into the name box and waits until typed keys will reach it.
click_name_box() {
    xdotool mousemove $(( X + 256 + 78 )) $(( Y + 328 + 10 )) click 1
    wait_until 10 start_window_focused || fail "the start window did not take the keyboard focus"
}
click_enter() { xdotool mousemove $(( X + 84 + 80 )) $(( Y + 412 + 26 )) click 1; }

# Types a name into the start window and clicks "ENTER". The window
# handles the click and the keys in the order they were sent.
enter_name() {
    click_name_box
    xdotool type --delay 50 "$1"
    click_enter
}

# wait_for_end SECONDS: the program's exit status lands in $status.
wait_for_end() {
    wait_until "$1" game_ended || fail "the program did not end within $1 s"
    status=0
    wait "$game_pid" || status=$?
    untrack "$game_pid"
    game_pid=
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

# play_frag_round NAME PROGRAM [ARGUMENTS...]: the program started, NAME
# entered, and a round from place_on_pickup's placement that picks up the
# weapon, frags the standing bot and ends with Escape; the program is left
# on the highscore table.
play_frag_round() {
    local name=$1
    shift
    start_program "$@"
    wait_for_start_window
    enter_name "$name"
    wait_until 20 menu_shows || fail "the menu did not show"
    press Return
    wait_until 30 game_shows || fail "the game did not start"
    xdotool mousedown 1
    wait_for_weapon 15
    sleep 1.6
    xdotool mouseup 1
    sleep 0.5
    press Escape
    wait_until 10 highscore_shows || fail "the highscore screen did not show"
}

# A local board for a script's rounds, judging with the game in $game by
# $board_program, its data in $work/board. pick_board_port chooses a free
# port on the loopback ($port, and $url to reach it); start_board and
# stop_board run the board there ($board_pid).
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
pick_board_port() {
    port=$(( 20000 + RANDOM % 20000 ))
    while listening "$port"; do port=$(( port + 1 )); done
    url="http://127.0.0.1:$port"
}
board_pid=
start_board() {
    "$board_program" --data "$work/board" --game "$game" --listen "127.0.0.1:$port" >>"$work/board.log" 2>&1 &
    board_pid=$!
    track "$board_pid"
    wait_until 30 listening "$port" || fail "the board did not start: $(cat "$work/board.log")"
}
stop_board() {
    untrack "$board_pid"
    stop_processes "$board_pid"
}
