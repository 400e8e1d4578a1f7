#!/usr/bin/env bash
# How the real program ends when the desktop ends it, and what it says on
# stderr:
# - a normal run writes nothing to stderr;
# - SIGTERM at the start window, in the menu, mid-round and at a message
#   box, SIGINT at the start window and SIGHUP on the credits screen each end
#   the program within a second with status 0 and the desktop as it was;
# - a missing mesh file shows the message box, and the one line on stderr
#   names the file's path;
# - on a private 16:9 display (1920 x 1080), a 4:3 resolution (1024 x 768)
#   stands in the middle with black bars left and right;
# - killing that display's X server under a running round ends the program
#   within 5 seconds with one line on stderr, status 1 and no core file.
#
# usage: desktop_ends.sh GAME_DIR SCREEN_PROBE SCREENSHOT_DIR
set -euo pipefail

game_source=$1
probe=$2
screens=$3
source "$(dirname "$0")/e2e_lib.sh"

errors="$work/stderr"
# Cores, if any, land in the working folder.
cd "$work"
ulimit -c unlimited 2>/dev/null || true

# launch_logged GAME_DIR: like launch, with stderr into $errors.
launch_logged() {
    start_program "$1/tarvex" 2>"$errors"
    wait_for_start_window
}

now_ms() { echo $(( ${EPOCHREALTIME//[.,]/} / 1000 )); }

# ended_within MILLISECONDS: true when the program is gone by then.
ended_within() {
    local deadline=$(( $(now_ms) + $1 ))
    while game_running; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.02
    done
}

# signal_ends NAME SIGNAL: the signal ends the program within a second, with
# status 0, nothing on stderr and the desktop as it was.
signal_ends() {
    local started
    started=$(now_ms)
    kill -s "$2" "$game_pid"
    ended_within 1000 || fail "$1: SIG$2 did not end the program within a second"
    echo "   $1: SIG$2 ended it after $(( $(now_ms) - started )) ms"
    status=0
    wait "$game_pid" || status=$?
    untrack "$game_pid"
    game_pid=
    [ "$status" -eq 0 ] || fail "$1: exit status $status after SIG$2"
    [ ! -s "$errors" ] || fail "$1: stderr holds: $(cat "$errors")"
    wait_until 5 test "$(pixels checksum)" = "$desktop" || fail "$1: the desktop was not restored"
}

desktop=$(pixels checksum)
game="$work/game"

# A copy of the game whose settings hold the name Ann, the largest size.
copy_named_game() {
    copy_game "$game"
    printf '%s\r\n"%s"\r\n' -1 Ann >"$game/Data/Setting.dat"
}

echo "== A normal run writes nothing to stderr"
copy_named_game
launch_logged "$game"
click_enter
wait_until 20 menu_shows || { screenshot no_menu; fail "the menu did not show"; }
exit_from_menu
wait_for_end 10
[ "$status" -eq 0 ] || fail "exit status $status"
[ ! -s "$errors" ] || fail "a normal run wrote to stderr: $(cat "$errors")"

echo "== Signals"
copy_named_game
# launch_logged returns once the start window is placed and painted.
launch_logged "$game"
signal_ends "start window" TERM

launch_logged "$game"
signal_ends "start window" INT

launch_logged "$game"
click_enter
wait_until 20 menu_shows || { screenshot no_menu; fail "the menu did not show"; }
signal_ends menu TERM

launch_logged "$game"
click_enter
wait_until 20 menu_shows || { screenshot no_menu; fail "the menu did not show"; }
menu_select 2
press_until 10 Return credits_show || fail "the credits did not show"
signal_ends credits HUP

launch_logged "$game"
click_enter
wait_until 20 menu_shows || { screenshot no_menu; fail "the menu did not show"; }
press_until 30 Return game_shows || fail "the round did not start"
# The button is held while the round goes on: its clock, top left, has
# moved on since the button went down.
overlay=(0 0 260 100)
round_clock=$(pixels checksum "${overlay[@]}")
xdotool mousedown 1
wait_until 10 region_differs "$round_clock" "${overlay[@]}" || fail "the round's clock did not move on"
signal_ends mid-round TERM
xdotool mouseup 1

echo "== A missing mesh file: the message box, and its path on stderr"
copy_named_game
rm "$game/Objects/Landscape.obj"
for ending in ok TERM; do
    launch_logged "$game"
    click_enter
    wait_until 20 menu_shows || fail "the menu did not show"
    # Pressed once only: a second Return would answer the box.
    press Return
    wait_until 20 message_box || fail "no message box for the missing mesh"
    wait_until 5 test -s "$errors" || fail "nothing on stderr beside the message box"
    [ "$(wc -l <"$errors")" -eq 1 ] || fail "stderr holds not one line: $(cat "$errors")"
    line=$(cat "$errors")
    echo "   stderr: $line"
    expected="tarvex: There was an error while loading the 3d-objects.: cannot open $game/Objects/Landscape.obj: "
    [[ "$line" == "$expected"* ]] || fail "the line does not name the file: $line"
    if [ "$ending" = TERM ]; then
        : >"$errors"
        signal_ends "message box" TERM
    else
        window=$(message_box)
        xdotool windowactivate "$window" 2>/dev/null || true
        xdotool windowfocus "$window" 2>/dev/null || true
        xdotool key Return
        wait_for_end 10
        [ "$status" -eq 1 ] || fail "exit status $status after the message"
    fi
done

echo "== A private 16:9 display: 1024 x 768 between black bars, then the display dies"
main_display=$DISPLAY
wide_number="$work/wide_display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$wide_number" >"$work/wide_xvfb.log" 2>&1 &
wide_xvfb=$!
track "$wide_xvfb"
wait_until 10 test -s "$wide_number" || fail "the private display did not start: $(cat "$work/wide_xvfb.log")"
export DISPLAY=":$(head -n 1 "$wide_number")"
openbox >"$work/wide_openbox.log" 2>&1 &
wide_wm=$!
track "$wide_wm"
wait_until 10 eval "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" \
    || fail "the window manager did not start on the private display"
screen_width=1920
screen_height=1080

copy_game "$game"
# The list on a 1920 x 1080 desktop: 640 x 480, 800 x 600, 1024 x 768, ...
printf '%s\r\n"%s"\r\n' 2 Ann >"$game/Data/Setting.dat"
launch_logged "$game"
click_enter
wait_until 20 menu_shows || fail "the menu did not show on the wide display"
# The picture is 1440 x 1080 from x = 240; the bars are black.
left_bar() { pixels count 0 0 0 0 0 240 1080; }
right_bar() { pixels count 0 0 0 1680 0 240 1080; }
picture_white() { pixels count 255 255 255 240 0 1440 1080; }
letterboxed() {
    [ "$(left_bar)" -eq $(( 240 * 1080 )) ] && [ "$(right_bar)" -eq $(( 240 * 1080 )) ] \
        && [ "$(picture_white)" -gt $(( 1440 * 1080 * 3 / 4 )) ] \
        && [ "$(pixels count 255 255 255 240 0 4 1080)" -gt 1000 ] \
        && [ "$(pixels count 255 255 255 1676 0 4 1080)" -gt 1000 ]
}
# Judged once the menu's picture has settled, or after the deadline.
if ! wait_until 10 letterboxed; then
    screenshot wide_menu
    fail "not letterboxed: black $(left_bar) left, $(right_bar) right; white in the picture $(picture_white)," \
        "$(pixels count 255 255 255 240 0 4 1080) at its left edge, $(pixels count 255 255 255 1676 0 4 1080) at its right"
fi
screenshot wide_menu
echo "   black: $(left_bar) left, $(right_bar) right; white in the picture: $(picture_white)"

round_shows() {
    local white
    white=$(pixels count 255 255 255 240 0 370 140)
    [ "$white" -gt 500 ] && [ "$white" -lt 20000 ]
}
press_until 30 Return round_shows || fail "the round did not start on the wide display"
screenshot wide_round

started=$(now_ms)
kill -KILL "$wide_xvfb"
ended_within 5000 || fail "the program did not end within 5 s of losing its display"
echo "   the lost display ended it after $(( $(now_ms) - started )) ms"
status=0
wait "$game_pid" || status=$?
untrack "$game_pid"
game_pid=
stop_processes "$wide_wm" "$wide_xvfb"
untrack "$wide_wm"
untrack "$wide_xvfb"
export DISPLAY=$main_display
[ "$status" -eq 1 ] || fail "exit status $status after the display was lost"
[ "$(wc -l <"$errors")" -eq 1 ] || fail "stderr holds not one line: $(cat "$errors")"
echo "   stderr: $(cat "$errors")"
grep -q '^tarvex: the connection to the X display' "$errors" || fail "unexpected line: $(cat "$errors")"
cores=$(find "$work" "$game" -maxdepth 1 -name 'core*' | head -1)
[ -z "$cores" ] || fail "a core file was left: $cores"

echo "Signals, a lost display and the causes on stderr work."
