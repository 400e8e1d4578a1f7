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

desktop_before=$("$probe" checksum)

echo "== The start window shows, centred, 577 x 486"
# launch waits until the window is placed and painted (see
# wait_for_start_window), and fails saying where it stood if it never is.
launch "$work/game"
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
menu_select 2
press_until 10 Return credits_show || { screenshot no_credits; fail "the credits did not show (screen in no_credits.xwd)"; }
screenshot credits
press_until 10 Escape menu_shows || fail "Escape did not return to the menu"

echo "== Down, Down, Return on Exit game end the program with status 0"
[ "$(menu_highlight)" = 2 ] || fail "the menu came back with item $(menu_highlight) chosen, not the credits"
exit_from_menu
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
    click_enter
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
# Return pick the entry before it. Each step waits for what it shows: the
# list open around the box, the highlight moved, then the list closed with
# another entry in the box.
choose_previous_resolution() {
    local box=($(( X + 176 )) $(( Y + 364 )) 157 21)
    local above=($(( X + 176 )) $(( Y + 364 - 100 )) 157 100)
    local below=($(( X + 176 )) $(( Y + 364 + 21 )) 157 100)
    local box_before above_before below_before open_look
    box_before=$(pixels checksum "${box[@]}")
    above_before=$(pixels checksum "${above[@]}")
    below_before=$(pixels checksum "${below[@]}")
    list_open() { region_differs "$above_before" "${above[@]}" || region_differs "$below_before" "${below[@]}"; }
    xdotool mousemove $(( X + 176 + 78 )) $(( Y + 364 + 10 )) click 1
    wait_until 5 list_open || fail "the resolution list did not open"
    open_look=$(pixels checksum $(( X + 176 )) $(( Y + 364 - 100 )) 157 221)
    xdotool key Up
    wait_until 5 region_differs "$open_look" $(( X + 176 )) $(( Y + 364 - 100 )) 157 221 \
        || fail "Up did not move in the resolution list"
    xdotool key Return
    list_closed_on_another() {
        ! list_open && region_differs "$box_before" "${box[@]}"
    }
    wait_until 5 list_closed_on_another || fail "the resolution list did not close on another entry"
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
click_name_box
xdotool key End
xdotool key --repeat 20 --delay 20 BackSpace
enter_name ABCDEFGHIJKLMNOPQRST
wait_until 20 menu_shows || fail "the menu did not show after a long name"
exit_from_menu
wait_for_end 10
[ "$status" -eq 0 ] || fail "exit status $status after a long name"
settings_hold "$chosen" ABCDEFGHIJKLMN || fail "a long name left Setting.dat with $(od -c "$settings")"

echo "The start window works end to end."
