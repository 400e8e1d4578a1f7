#!/usr/bin/env bash
# The whole program from the start window to the exit, as a player uses it:
# the start window shows, a name typed with blanks around it and a click on
# "ENTER" save the settings and open the menu, the credits come and go, and
# "Exit game" ends the program with status 0 and the desktop as it was.
# A second run ends at once through "LEAVE".
#
# usage: start_window.sh GAME_DIR SCREEN_PROBE SCREENSHOT_DIR
# GAME_DIR is the laid-out game (build/tarvex); it is copied, never changed.
set -euo pipefail

game_source=$1
probe=$2
screens=$3
source "$(dirname "$0")/e2e_lib.sh"
copy_game "$work/game"

pixels() { "$probe" count "$1" "$2" "$3"; }
red_shows() { [ "$(pixels 255 0 0)" -gt 0 ]; }
no_red_shows() { [ "$(pixels 255 0 0)" -eq 0 ]; }
# The menu and text screens stand on white.
screen_is_white() { [ "$(pixels 255 255 255)" -gt $(( screen_width * screen_height / 2 )) ]; }
menu_shows() { screen_is_white && red_shows; }
# Black text and nothing red: not the menu, and not the blank white screen
# that stands between two screens.
text_screen_shows() { screen_is_white && no_red_shows && [ "$(pixels 0 0 0)" -gt 500 ]; }
game_running() { kill -0 "$game_pid" 2>/dev/null; }
game_ended() { ! game_running; }
start_window() { xdotool search --onlyvisible --name '^Tarvex$' | head -1 | grep .; }

screenshot() {
    xwd -root -silent -out "$screens/$1.xwd"
    if command -v convert >/dev/null; then convert "$screens/$1.xwd" "$screens/$1.png"; fi
}

press() {
    xdotool key "$1"
    sleep 0.3
}

start_game() {
    "$work/game/tarvex" &
    game_pid=$!
    wait_until 20 start_window || fail "the start window did not show"
    window=$(start_window)
    eval "$(xdotool getwindowgeometry --shell "$window")"
}

# Ends with the program's exit status in $status.
wait_for_end() {
    wait_until "$1" game_ended || fail "the program did not end"
    status=0
    wait "$game_pid" || status=$?
    game_pid=
}

desktop_before=$("$probe" checksum)

echo "== The start window shows, centred, 577 x 486"
start_game
screenshot start_window
[ "$WIDTH" -eq 577 ] && [ "$HEIGHT" -eq 486 ] || fail "start window is ${WIDTH}x${HEIGHT}"
[ "$X" -eq $(( (screen_width - 577) / 2 )) ] && [ "$Y" -eq $(( (screen_height - 486) / 2 )) ] \
    || fail "start window stands at $X,$Y"
[ "$(pixels 128 128 255)" -gt 150000 ] || fail "the start window's blue background is missing"

echo "== A name with blanks around it and ENTER save the settings and open the menu"
xdotool mousemove $(( X + 256 + 78 )) $(( Y + 328 + 10 )) click 1
sleep 0.3
xdotool type --delay 50 '  Ann  '
sleep 0.3
xdotool mousemove $(( X + 84 + 80 )) $(( Y + 412 + 26 )) click 1
settings="$work/game/Data/Setting.dat"
wait_until 20 test -s "$settings" || fail "Setting.dat was not written"
index=$(head -n 1 "$settings" | tr -d '\r')
[[ "$index" =~ ^[0-9]+$ ]] || fail "Setting.dat starts with '$index'"
printf '%s\r\n"Ann"\r\n' "$index" | cmp -s - "$settings" || fail "Setting.dat holds: $(od -c "$settings")"
wait_until 20 menu_shows || fail "the menu did not show"
screenshot menu

echo "== Down, Down, Return show the credits; Escape returns to the menu"
press Down
press Down
press Return
wait_until 10 text_screen_shows || fail "the credits did not show"
screenshot credits
press Escape
wait_until 10 menu_shows || fail "Escape did not return to the menu"

echo "== Down, Return on Exit game end the program with status 0"
press Down
press Return
wait_for_end 10
[ "$status" -eq 0 ] || fail "exit status $status"
wait_until 5 test "$("$probe" checksum)" = "$desktop_before" || fail "the desktop was not restored"
screenshot desktop_after_exit

echo "== LEAVE ends the program at once"
start_game
xdotool mousemove $(( X + 352 + 80 )) $(( Y + 412 + 26 )) click 1
wait_for_end 5
[ "$status" -eq 0 ] || fail "exit status $status after LEAVE"

echo "The start window works end to end."
