#!/usr/bin/env bash
# Two whole rounds of 90 seconds in a row, played by synthetic input and
# ended by the game's own clock. The copy of the game puts the player on
# the weapon pickup, so the weapon comes into the hand in the first frames
# of each round. In the first round the player then fires and turns.
#
# Every judgement waits for what the program shows or writes, by a
# deadline; none depends on how fast the machine ran:
# - a round ends by itself (the highscore screen shows without a key) and
#   not before 90 seconds after the key that started it was pressed;
# - while it runs, its clock in the top left corner moves on;
# - the second round starts as the first did: once the weapon has been
#   raised and stands still, it shows in the same place and the same shape
#   in both rounds (a weapon mesh not loaded afresh would stand turned);
# - each round's entry is written to Highscore.dat under the player's name.
#
# usage: long_rounds.sh GAME_DIR SCREEN_PROBE SCREENSHOT_DIR
set -euo pipefail

game_source=$1
probe=$2
screens=$3
source "$(dirname "$0")/e2e_lib.sh"

game="$work/game"
copy_game "$game"
place_on_pickup "$game"
highscores="$game/Data/Highscore.dat"
# Five entries "Zed" of -1 points: every round's score, 0 or more, enters
# the table. A record is 16 bytes: the name's length and the name, then the
# score as a 16-bit number, each followed by zeros.
for _ in 1 2 3 4 5; do
    printf '\003\000Zed'
    head -c 11 /dev/zero
    printf '\377\377'
    head -c 14 /dev/zero
done >"$highscores"
[ "$(highscore_entry "$highscores" 4)" = "Zed -1" ] || fail "the seeded table reads $(od -c "$highscores")"

ROUND_SECONDS=90
# Only a guard against a round that never ends: a loaded machine draws its
# frames late, but the round ends at the first frame past its 90 seconds.
ROUND_DEADLINE=$(( ROUND_SECONDS + 150 ))

now_us() { echo "${EPOCHREALTIME//[.,]/}"; }

# The weapon's look: gunmetal pixels in each cell of a 4 x 4 grid over the
# bottom right quarter where the held weapon stands.
weapon_look() {
    local shot=$1 x y w h column row
    read -r x y w h <<<"$(weapon_area)"
    for row in 0 1 2 3; do
        for column in 0 1 2 3; do
            printf '%s ' "$(gunmetal_pixels "$shot" $(( x + column * w / 4 )) $(( y + row * h / 4 )) $(( w / 4 )) $(( h / 4 )))"
        done
    done
}
# looks_alike LOOK LOOK: the cells differ by at most 3 % of the weapon's
# gunmetal pixels in all, so that only the edges may differ.
looks_alike() {
    local a=($1) b=($2) cell total=0 difference=0
    for cell in "${!a[@]}"; do
        total=$(( total + a[cell] ))
        difference=$(( difference + (a[cell] > b[cell] ? a[cell] - b[cell] : b[cell] - a[cell]) ))
    done
    [ "$total" -gt 5000 ] && [ $(( difference * 100 )) -le $(( total * 3 )) ]
}

# clock_ticks NAME: waits until the round's clock, top left, shows another
# second.
clock_ticks() {
    local overlay=(0 0 260 100) clock
    clock=$(pixels checksum "${overlay[@]}")
    wait_until 10 region_differs "$clock" "${overlay[@]}" || fail "$1: the round's clock stands still"
}

# start_round NAME: Return on the menu, then waits until the weapon is in
# the hand and raised: it shows, and the round's clock has moved on twice
# since, so a second of the round has passed where the raise takes 0.4.
# The screenshot is kept as NAME. Sets round_pressed, the time just before
# Return, which no round can begin earlier than.
start_round() {
    round_pressed=$(now_us)
    press_until 30 Return game_shows || fail "$1: the round did not start"
    wait_for_weapon 30
    clock_ticks "$1"
    clock_ticks "$1"
    screenshot "$1"
}

# round_ends_by_the_clock NAME: the round's clock moves on, the round ends
# by itself with the highscore screen, and not before its 90 seconds.
round_ends_by_the_clock() {
    clock_ticks "$1"
    wait_until "$ROUND_DEADLINE" highscore_shows || fail "$1: the round did not end within $ROUND_DEADLINE s"
    local lasted=$(( ($(now_us) - round_pressed) / 100000 ))
    echo "$1 ended $(( lasted / 10 )).$(( lasted % 10 )) s after its Return"
    [ "$lasted" -ge $(( ROUND_SECONDS * 10 )) ] || fail "$1 ended after only $lasted tenths of a second"
    screenshot "$1_highscore"
}

# entries_named NAME: how many entries of Highscore.dat hold NAME.
entries_named() {
    local entry count=0 name score
    for entry in 0 1 2 3 4; do
        read -r name score <<<"$(highscore_entry "$highscores" "$entry")"
        [ "$name" != "$1" ] || count=$(( count + 1 ))
    done
    echo "$count"
}

echo "== Round one: the weapon in hand, then firing and turning until the clock ends it"
launch "$game"
enter_name Ann
wait_until 20 menu_shows || fail "the menu did not show"
start_round round1_weapon
first_look=$(weapon_look round1_weapon)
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
round_ends_by_the_clock "round one"
press_until 10 Escape menu_shows || fail "Escape did not return to the menu"
[ "$(stat -c %s "$highscores")" -eq 160 ] || fail "Highscore.dat is not 160 bytes after round one"
[ "$(entries_named Ann)" -eq 1 ] || fail "round one's entry is not in Highscore.dat"

echo "== Round two starts as round one did"
start_round round2_weapon
second_look=$(weapon_look round2_weapon)
echo "the weapon's gunmetal by cell: round one $first_look; round two $second_look"
looks_alike "$first_look" "$second_look" || fail "the held weapon of round two differs from round one's"
round_ends_by_the_clock "round two"
press_until 10 Escape menu_shows || fail "Escape did not return to the menu"
exit_from_menu
wait_for_end 10
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(stat -c %s "$highscores")" -eq 160 ] || fail "Highscore.dat is not 160 bytes"
[ "$(entries_named Ann)" -eq 2 ] || fail "round two's entry is not in Highscore.dat"
echo "Two long rounds in a row work."
