#!/usr/bin/env bash
# The player's options on the real program: an options file that binds
# forward to W, doubles the mouse sensitivity, asks for an 800 x 600 window
# and caps the frame rate at 30 gives a round in that window where W walks
# the player the step onto the weapon pickup and the bot beyond falls to
# its fire; the round's replay verifies, at no more frames a second than
# the cap. With forward left on Up, the same keys leave the weapon where it
# lies and frag nothing: the check can fail.
#
# usage: window_options.sh GAME_DIR SCREEN_PROBE SCREENSHOT_DIR
set -euo pipefail

game_source=$1
probe=$2
screens=$3
source "$(dirname "$0")/e2e_lib.sh"

game="$work/game"
copy_game "$game"
# The player a unit and a half behind the pickup, half a unit out of its
# reach, looking along +z at it and at the bot, which stands still for its
# first two seconds, eight units further.
printf '11.5,0,14\r\n0,0\r\n11.5,1.2,15.5\r\n0,0\r\n11.5,0,24\r\n0,0\r\n' >"$game/Data/Startup.dat"
options="$XDG_CONFIG_HOME/tarvex/options.ini"
mkdir -p "$(dirname "$options")"

# The round's verdict as JSON, from the replay of the last round.
last_verdict() { env -u DISPLAY "$game/tarvex" --verify "$game/Replays/Last.tvxreplay" --json; }
json_number() { sed -n "s/.*\"$1\": \\([0-9.-]*\\).*/\\1/p"; }

# walk_and_fire NAME: a round where W is held 0.3 s (6 units a second) and
# the fire button from the start for 1.9 s, so that the bot falls before it
# walks; Escape ends it, and SIGTERM the program.
walk_and_fire() {
    launch "$game"
    enter_name "$1"
    wait_until 20 menu_shows || fail "the menu did not show"
    press Return
    wait_until 30 eval '! screen_is_white' || fail "the round did not start"
    xdotool keydown w mousedown 1
    sleep 0.3
    xdotool keyup w
    sleep 1.6
    xdotool mouseup 1
    eval "$(xdotool getactivewindow getwindowgeometry --shell)"
    round_window="${WIDTH}x${HEIGHT}"
    screenshot "window_round_$1"
    press Escape
    wait_until 10 screen_is_white || fail "the round did not end"
    kill -TERM "$game_pid"
    wait_for_end 10
    [ "$status" -eq 0 ] || fail "exit status $status"
}

echo "== forward = W, sensitivity = 2, mode = window (800 x 600), max_fps = 30"
printf '[controls]\nforward = W\n[mouse]\nsensitivity = 2\n[window]\nmode = window\nwidth = 800\nheight = 600\n[video]\nmax_fps = 30\n' >"$options"
walk_and_fire Wes
[ "$round_window" = 800x600 ] || fail "the round ran in a $round_window window, not 800x600"
verdict=$(last_verdict) || fail "the round's replay did not verify: $verdict"
echo "$verdict"
score=$(json_number replayedScore <<<"$verdict")
frames=$(json_number frames <<<"$verdict")
seconds=$(json_number roundSeconds <<<"$verdict")
[ "$score" -ge 100 ] || fail "W did not walk the player to the weapon: score $score"
# A cap bounds the rate from above whatever the machine's load.
awk -v f="$frames" -v s="$seconds" 'BEGIN { exit !(f / s <= 31) }' \
    || fail "$frames frames in $seconds s: more than the cap of 30 a second"

echo "== forward left on Up: the same keys walk nowhere"
printf '[window]\nmode = window\nwidth = 800\nheight = 600\n' >"$options"
rm -f "$game/Data/Setting.dat"
walk_and_fire Upa
verdict=$(last_verdict) || fail "the round's replay did not verify: $verdict"
score=$(json_number replayedScore <<<"$verdict")
[ "$score" -lt 100 ] || fail "W walked though forward is Up: score $score"
echo "PASSED"
