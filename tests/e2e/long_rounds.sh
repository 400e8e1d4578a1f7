#!/usr/bin/env bash
# Two whole rounds of 90 seconds in a row on the shipped level, played by
# synthetic input: in the first the player walks onto the pickup and fires
# around while turning, and both rounds run until the clock ends them. The
# second round must start as the first did: the first frames of the two
# rounds, taken the same way, show the same picture (the spinning pickup,
# the countdown and the first moments of the bot aside).
#
# usage: long_rounds.sh GAME_DIR SCREEN_PROBE SCREENSHOT_DIR
set -euo pipefail

game_source=$1
probe=$2
screens=$3
source "$(dirname "$0")/e2e_lib.sh"

game="$work/game"
copy_game "$game"

# first_frame NAME: screenshots in quick succession until one shows the
# game, for at most 30 seconds; that one is kept as NAME.
first_frame() {
    local deadline=$(( ${EPOCHREALTIME//[.,]/} + 30000000 ))
    while [ "${EPOCHREALTIME//[.,]/}" -lt "$deadline" ]; do
        screenshot "$1"
        local white
        white=$(shot_pixels "$1" count 255 255 255 0 0 260 100)
        if [ "$white" -gt 500 ] && [ "$white" -lt 10000 ]; then return 0; fi
    done
    fail "the game did not start"
}

# Tenths of a second since the epoch.
now_tenths() { local now=${EPOCHREALTIME//[.,]/}; echo $(( now / 100000 )); }

# Waits out the rest of a round: the highscore follows the end by the
# clock, 90 seconds after the first frame. Seen much earlier, the round was
# cut short; much later, the clock runs slow or the game stalls.
ROUND_SECONDS=90
round_ends_by_the_clock() {
    local started=$1
    wait_until $(( ROUND_SECONDS + 10 )) highscore_shows \
        || fail "the round did not end within $(( ROUND_SECONDS + 10 )) s"
    local lasted=$(( $(now_tenths) - started ))
    echo "the round lasted about $(( lasted / 10 )).$(( lasted % 10 )) s"
    [ "$lasted" -ge $(( ROUND_SECONDS * 10 - 20 )) ] || fail "the round ended after only $lasted tenths of a second"
    [ "$lasted" -le $(( ROUND_SECONDS * 10 + 40 )) ] || fail "the round lasted $lasted tenths of a second"
}

echo "== Round one: walk onto the pickup, fire around, play the 90 seconds out"
launch "$game"
enter_name Ann
wait_until 20 menu_shows || fail "the menu did not show"
press Return
first_frame round1_first_frame
started=$(now_tenths)
xdotool keydown Left
sleep 1.5
xdotool keyup Left
for _ in $(seq 6); do
    xdotool mousedown 1
    xdotool mousemove_relative -- 40 0
    sleep 0.7
    xdotool mouseup 1
    xdotool keydown Up
    sleep 0.5
    xdotool keyup Up
done
screenshot round1_played
round_ends_by_the_clock "$started"
screenshot round1_highscore
press Escape
wait_until 10 menu_shows || fail "Escape did not return to the menu"

echo "== Round two starts as round one did"
press Return
first_frame round2_first_frame
started=$(now_tenths)
# Away from the top left overlay the first frames must agree, except for
# the small spinning pickup and a little of the bot.
overlay_rows=100
area=(0 "$overlay_rows" "$screen_width" $(( screen_height - overlay_rows )))
differing=$(shot_pixels round2_first_frame differ "$screens/round1_first_frame.xwd" 24 "${area[@]}")
limit=$(( screen_width * (screen_height - overlay_rows) / 50 ))
echo "first frames differ in $differing pixels (at most $limit allowed)"
[ "$differing" -le "$limit" ] || fail "round two starts unlike round one: $differing pixels differ"
# And they are pictures of the game, not of something else alike.
played=$(shot_pixels round1_played differ "$screens/round1_first_frame.xwd" 24 "${area[@]}")
[ "$played" -gt $(( limit * 2 )) ] || fail "the walked view looks like the start ($played pixels differ)"
round_ends_by_the_clock "$started"
press Escape
wait_until 10 menu_shows || fail "Escape did not return to the menu"
exit_from_menu
wait_for_end 10
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(stat -c %s "$game/Data/Highscore.dat")" -eq 160 ] || fail "Highscore.dat is not 160 bytes"
echo "Two long rounds in a row work."
