#!/usr/bin/env bash
# A whole round of the real program, played by synthetic input: the start
# window, a name, "ENTER", "Start a new game", a frag of the bot, Escape, the
# highscore screen, Escape and "Exit game". The copy of the game gets its own
# start placement so the round is repeatable: the player stands on the
# weapon pickup and looks at the bot, which stands still for its first
# seconds, so holding the fire button from the start frags it quickly.
# Screenshots taken during the round must show the overlay text, the held
# weapon and the bot; afterwards Highscore.dat must hold the name with the
# frag's points.
#
# usage: real_round.sh GAME_DIR SCREEN_PROBE SCREENSHOT_DIR
set -euo pipefail

game_source=$1
probe=$2
screens=$3
source "$(dirname "$0")/e2e_lib.sh"

game="$work/game"
copy_game "$game"
place_on_pickup "$game"

# Areas of the screen: the overlay lines in the top left corner, the held
# weapon in the bottom right quarter, the bot in the middle.
overlay_area=(0 0 260 100)
weapon_area=($(weapon_area))
mirror_area=($(mirror_area))
bot_area=($(( screen_width / 2 - 100 )) $(( screen_height / 2 - 60 )) 200 260)
# Colours: the white overlay, the weapon's blue-grey gunmetal, the bot's
# orange suit.
overlay_pixels() { shot_pixels "$1" count 255 255 255 "${overlay_area[@]}"; }
bot_pixels() { shot_pixels "$1" near 240 120 16 40 "${bot_area[@]}"; }

echo "== Start window, name, ENTER, Start a new game"
launch "$game"
enter_name Ann
wait_until 20 menu_shows || fail "the menu did not show"
press Return
wait_until 30 game_shows || fail "the game did not start"

echo "== Fire at the bot from the first frame until it lies dead"
# The bot stands in front of the player from the first frame.
screenshot round_begin
bot=$(bot_pixels round_begin)
[ "$bot" -gt 1000 ] || fail "round_begin: the bot is not in front of the player ($bot orange pixels)"
xdotool mousedown 1
# Judge the round's screens once the weapon is in hand, not at a fixed time.
wait_for_weapon 15
screenshot round_start
sleep 0.8
screenshot round_firing
sleep 0.8
xdotool mouseup 1
sleep 0.5
screenshot round_after_frag

for shot in round_start round_firing round_after_frag; do
    text=$(overlay_pixels "$shot")
    [ "$text" -gt 500 ] && [ "$text" -lt 10000 ] || fail "$shot: the overlay text is missing ($text white pixels)"
    weapon=$(gunmetal_pixels "$shot" "${weapon_area[@]}")
    elsewhere=$(gunmetal_pixels "$shot" "${mirror_area[@]}")
    [ "$weapon" -gt 5000 ] && [ "$elsewhere" -lt 500 ] \
        || fail "$shot: the held weapon is missing ($weapon gunmetal pixels, $elsewhere on the left)"
done

echo "== Escape ends the round and shows the highscore with the new entry in red"
press Escape
wait_until 10 highscore_shows || fail "the highscore screen did not show"
wait_until 5 new_entry_red || { screenshot highscore; fail "the new entry is not red (screen in highscore.xwd)"; }
screenshot highscore
[ "$(shot_pixels highscore count 0 0 0)" -gt 500 ] || fail "the table text is missing"

echo "== Escape, then Exit game"
press Escape
wait_until 10 menu_shows || fail "Escape did not return to the menu"
exit_from_menu
wait_for_end 10
[ "$status" -eq 0 ] || fail "exit status $status"

echo "== Highscore.dat holds the name with the frag"
highscores="$game/Data/Highscore.dat"
[ "$(stat -c %s "$highscores")" -eq 160 ] || fail "Highscore.dat has $(stat -c %s "$highscores") bytes"
read -r name score <<<"$(highscore_entry "$highscores" 0)"
echo "best entry: $name $score"
[ "$name" = Ann ] || fail "the best entry is '$name'"
[ "$score" -ge 100 ] || fail "the round scored only $score"
echo "A real round works end to end."
