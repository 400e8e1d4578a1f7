#!/usr/bin/env bash
# Records the real rounds that the unit suite replays (tests/replays/):
# each is played on the real program by synthetic input from a start
# placement of its own, and its replay and placement are copied to
# OUT/NAME/. Not part of ctest: run it by hand when the rounds need making
# again (a changed replay format, a changed rule on purpose), then check
# each with `tarvex --verify`.
#
#   tests/e2e/record_rounds.sh build/tarvex build/tests/e2e/tarvex_screen_probe /tmp/screens tests/replays [NAME...]
#
# Names after the output folder record only those rounds: the rest keep
# the files they were committed with. held_escape_round is recorded only
# when named (see there).
#
# The placements: Startup.dat lines are the player's foot position, the
# view's pitch and yaw, the pickup's position and turn, the bot's position
# and turn.
set -euo pipefail

game_source=$1
probe=$2
screens=$3
out=$(realpath -m "$4")
only=("${@:5}")
source "$(dirname "$0")/e2e_lib.sh"

game="$work/game"

# play NAME STARTUP ACTION...: one round from the menu to the highscore
# screen and out; ACTION runs while the round runs.
play() {
    local name=$1 startup=$2
    shift 2
    if [ "${#only[@]}" -gt 0 ] && [[ " ${only[*]} " != *" $name "* ]]; then
        return 0
    fi
    copy_game "$game"
    printf '%b' "$startup" >"$game/Data/Startup.dat"
    echo "== $name"
    launch "$game"
    enter_name Rec
    wait_until 20 menu_shows || fail "the menu did not show"
    press Return
    wait_until 30 game_shows || fail "the game did not start"
    "$@"
    wait_until 100 highscore_shows || fail "$name: the highscore screen did not show"
    press Escape
    wait_until 10 menu_shows || fail "$name: Escape did not return to the menu"
    exit_from_menu
    wait_for_end 10
    mkdir -p "$out/$name"
    cp "$game/Replays/Last.tvxreplay" "$out/$name/round.tvxreplay"
    cp "$game/Data/Startup.dat" "$out/$name/Startup.dat"
    local verdict=0
    "$game/tarvex" --verify "$out/$name/round.tvxreplay" || verdict=$?
    if [ "$verdict" -ne 0 ]; then
        [ "$verdict" -eq 2 ] && [ -n "${refusal_allowed:-}" ] || fail "$name does not verify"
        echo "   ($name is refused by this build's reader, which is allowed for this round)"
    fi
}

fire_for() {
    xdotool mousedown 1
    sleep "$1"
    xdotool mouseup 1
}

# The weapon under the player's feet, the standing bot straight ahead:
# picked up, raised, the bot fragged while it stands; Escape.
standing_frag() {
    wait_for_weapon 15
    fire_for 1.6
    sleep 0.5
    press Escape
}
play standing_frag '11.5,0,15\r\n0,0\r\n11.5,1.2,15.5\r\n0,0\r\n11.5,0,24\r\n0,0\r\n' standing_frag

# Fire only once the bot has stood its two seconds and turned to walk;
# whether it falls depends on where it walks (in the committed round it
# walked out of the line of fire).
walking_bot() {
    wait_for_weapon 15
    sleep 2.2
    fire_for 3
    sleep 0.5
    press Escape
}
play walking_bot '11.5,0,15\r\n0,0\r\n11.5,1.2,15.5\r\n0,0\r\n11.5,0,22\r\n0,0\r\n' walking_bot

# Standing in line with both windows (x 3.5, z 12.5 and 57.5) and firing
# along them within the first ten seconds.
window_bonus() {
    wait_for_weapon 15
    fire_for 1.5
    sleep 0.5
    press Escape
}
play window_bonus '3.5,0,8\r\n0,0\r\n3.5,1.2,8.5\r\n0,0\r\n20,0,40\r\n0,0\r\n' window_bonus

# The bot against the west wall, fragged there: it falls and bleeds at the
# wall; the round runs its 90 seconds to the end.
bleeding_at_the_wall() {
    wait_for_weapon 15
    fire_for 1.6
}
play bleeding_at_the_wall '1.8,0,15\r\n0,0\r\n1.8,1.2,15.5\r\n0,0\r\n1.8,0,24\r\n0,0\r\n' bleeding_at_the_wall

# Walking about and turning, then Escape: a round without a shot.
escape_round() {
    xdotool keydown Up
    sleep 1.5
    xdotool keyup Up
    xdotool keydown Left
    sleep 1
    xdotool keyup Left
    press Escape
}
play escape_round '11.5,0,9\r\n0,0\r\n8,1.2,9\r\n0,0\r\n11.5,0,24\r\n0,0\r\n' escape_round

# A walk, then Escape held for most of a second before it is let go. The
# committed round was recorded by a game whose wait for the key's release
# ran without rest: its last frame holds tens of thousands of passes of
# "process the window's events, read the keyboard", which that game's own
# reader refused (exit 2), and which every game since must still verify.
# A game whose wait rests between passes records only a few hundred, so
# recording this round again loses what it guards: it is recorded only
# when named, and only a changed format is a reason to.
held_escape_round() {
    xdotool keydown Up
    sleep 1.5
    xdotool keyup Up
    xdotool keydown Escape
    sleep 0.7
    xdotool keyup Escape
}
if [[ " ${only[*]} " == *" held_escape_round "* ]]; then
    refusal_allowed=1 play held_escape_round '11.5,0,9\r\n0,0\r\n8,1.2,9\r\n0,0\r\n11.5,0,24\r\n0,0\r\n' held_escape_round
fi
echo "Rounds recorded into $out."
