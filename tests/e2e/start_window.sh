#!/usr/bin/env bash
# The whole program from the start window to the exit, as a player uses it:
# the start window shows, a name typed with blanks around it and a click on
# "ENTER" save the settings and open the menu, the credits come and go, and
# "Exit game" ends the program with status 0 and the desktop as it was.
# A second run ends at once through "LEAVE". Later runs find the name and
# the resolution of the last one in the start window: "ENTER" without
# typing reaches the menu with no "Please enter a valid name." box and
# saves them again. A name typed longer than 14 characters keeps 14.
#
# usage: start_window.sh GAME_DIR SCREEN_PROBE SCREENSHOT_DIR
# GAME_DIR is the laid-out game (build/tarvex); it is copied, never changed.
set -euo pipefail

game_source=$1
probe=$2
screens=$3
source "$(dirname "$0")/e2e_lib.sh"
copy_game "$work/game"

red_shows() { [ "$(pixels count 255 0 0)" -gt 0 ]; }

# The credits by their own layout: six lines of LINE_HEIGHT pixels centred
# on the screen (the game runs at the screen's size, the last resolution
# offered), black text on lines 0 ("CREDITS", short and centred), 2, 3 and
# 5, nothing on lines 1 and 4, above line 0 or below line 5, and nothing
# red. The highscore table has its title higher up and its lines
# elsewhere; the menu has a red item.
LINE_HEIGHT=40
credits_line_y() { echo $(( screen_height / 2 - LINE_HEIGHT * (3 - $1) )); }
# black_in_rows FIRST_Y HEIGHT [X WIDTH]
black_in_rows() { pixels count 0 0 0 "${3:-0}" "$1" "${4:-$screen_width}" "$2"; }
credits_show() {
    screen_is_white && ! red_shows || return 1
    local line
    for line in 0 2 3 5; do
        [ "$(black_in_rows "$(credits_line_y "$line")" "$LINE_HEIGHT")" -gt 50 ] || return 1
    done
    for line in 1 4; do
        [ "$(black_in_rows "$(credits_line_y "$line")" "$LINE_HEIGHT")" -eq 0 ] || return 1
    done
    [ "$(black_in_rows 0 "$(credits_line_y 0)")" -eq 0 ] || return 1
    [ "$(black_in_rows "$(credits_line_y 6)" $(( screen_height - $(credits_line_y 6) )))" -eq 0 ] || return 1
    # "CREDITS" is seven characters of 20 pixels: nothing of line 0 lies
    # further than 100 pixels from the middle.
    local middle=$(( screen_width / 2 ))
    [ "$(black_in_rows "$(credits_line_y 0)" "$LINE_HEIGHT" 0 $(( middle - 100 )))" -eq 0 ] &&
        [ "$(black_in_rows "$(credits_line_y 0)" "$LINE_HEIGHT" $(( middle + 100 )) $(( middle - 100 )))" -eq 0 ]
}

desktop_before=$("$probe" checksum)

echo "== The start window shows, centred, 577 x 486"
launch "$work/game"
# The window manager may place the window, and the program paint it, a
# moment after it maps: judged by a deadline, not at once.
start_window_placed() {
    eval "$(xdotool getwindowgeometry --shell "$(start_window)")" || return 1
    [ "$WIDTH" -eq 577 ] && [ "$HEIGHT" -eq 486 ] \
        && [ "$X" -eq $(( (screen_width - 577) / 2 )) ] && [ "$Y" -eq $(( (screen_height - 486) / 2 )) ]
}
start_window_painted() { [ "$(pixels count 128 128 255)" -gt 150000 ]; }
# wait_until runs the check in this shell, so the geometry of the last
# look stays in X, Y, WIDTH and HEIGHT for the message.
wait_until 5 start_window_placed || fail "start window is ${WIDTH}x${HEIGHT} at $X,$Y"
wait_until 5 start_window_painted || fail "the start window's blue background is missing"
screenshot start_window

echo "== A name with blanks around it and ENTER save the settings and open the menu"
enter_name '  Ann  '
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
wait_until 10 credits_show || { screenshot no_credits; fail "the credits did not show (screen in no_credits.xwd)"; }
screenshot credits
press Escape
wait_until 10 menu_shows || fail "Escape did not return to the menu"

echo "== Down, Return on Exit game end the program with status 0"
press Down
press Return
wait_for_end 10
[ "$status" -eq 0 ] || fail "exit status $status"
desktop_restored() { [ "$(pixels checksum)" = "$desktop_before" ]; }
wait_until 5 desktop_restored || fail "the desktop was not restored"
screenshot desktop_after_exit

echo "== LEAVE ends the program at once"
launch "$work/game"
xdotool mousemove $(( X + 352 + 80 )) $(( Y + 412 + 26 )) click 1
wait_for_end 5
[ "$status" -eq 0 ] || fail "exit status $status after LEAVE"

# settings_hold INDEX NAME: Setting.dat holds exactly these.
settings_hold() { printf '%s\r\n"%s"\r\n' "$1" "$2" | cmp -s - "$settings"; }
# A run from the start window through ENTER to the menu, then out by "Exit
# game". No message box may show on the way.
enter_to_menu_and_exit() {
    local what=$1
    rm -f "$settings.before"
    cp "$settings" "$settings.before"
    xdotool mousemove $(( X + 84 + 80 )) $(( Y + 412 + 26 )) click 1
    if ! wait_until 20 menu_shows; then
        screenshot "no_menu_$what"
        if message_box >/dev/null; then fail "$what: a message box showed instead of the menu"; fi
        fail "$what: the menu did not show"
    fi
    ! message_box >/dev/null || fail "$what: a message box showed over the menu"
    exit_from_menu
    wait_for_end 10
    [ "$status" -eq 0 ] || fail "$what: exit status $status"
}

# The resolution list: the choice box, 157 x 21 at 176, 364 in the window.
# Its menu opens over it with the selected entry under the mouse; Up and
# Return pick the entry before it.
choose_previous_resolution() {
    xdotool mousemove $(( X + 176 + 78 )) $(( Y + 364 + 10 )) click 1
    sleep 0.5
    xdotool key Up
    sleep 0.2
    xdotool key Return
    sleep 0.3
}

echo "== A second launch shows the saved name: ENTER alone reaches the menu"
launch "$work/game"
modes=$(( index + 1 ))   # the last resolution is chosen when nothing is saved
if [ "$modes" -gt 1 ]; then
    choose_previous_resolution
    chosen=$(( index - 1 ))
else
    echo "   (the screen offers one resolution only: the restored one is also the default)"
    chosen=$index
fi
enter_to_menu_and_exit "second launch"
settings_hold "$chosen" Ann || fail "second launch: Setting.dat holds $(od -c "$settings")"

echo "== A third launch shows the saved name and resolution: ENTER saves them unchanged"
launch "$work/game"
enter_to_menu_and_exit "third launch"
settings_hold "$chosen" Ann || fail "third launch: Setting.dat holds $(od -c "$settings")"

echo "== Twenty characters typed keep fourteen"
launch "$work/game"
xdotool mousemove $(( X + 256 + 78 )) $(( Y + 328 + 10 )) click 1
xdotool key End
xdotool key --repeat 20 --delay 20 BackSpace
enter_name ABCDEFGHIJKLMNOPQRST
wait_until 20 menu_shows || fail "the menu did not show after a long name"
exit_from_menu
wait_for_end 10
[ "$status" -eq 0 ] || fail "exit status $status after a long name"
settings_hold "$chosen" ABCDEFGHIJKLMN || fail "a long name left Setting.dat with $(od -c "$settings")"

echo "The start window works end to end."
