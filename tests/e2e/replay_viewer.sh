#!/usr/bin/env bash
# The --replay viewer on the real program and the display: a committed
# 90-second round, with the start placement it was recorded from, is
# watched while xdotool presses the viewer's keys. A status line stands in
# a black band at the bottom of the picture; Space pauses (the picture
# holds still and the line grows by "paused"), Right skips ahead and Left
# back while paused, each showing another picture that again holds still;
# Space resumes, + speeds up, Escape ends it with exit 0, nothing saved.
#
# usage: replay_viewer.sh GAME_DIR SCREEN_PROBE SCREENSHOT_DIR
set -euo pipefail

game_source=$1
probe=$2
screens=$3
source "$(dirname "$0")/e2e_lib.sh"

round="$repository/tests/replays/bleeding_at_the_wall"
game="$work/game"
copy_game "$game"
cp "$round/Startup.dat" "$game/Data/Startup.dat"

# The round was recorded at the screen's size, so the band is the bottom
# 36 rows of the screen.
band_top=$(( screen_height - 36 ))
scene() { pixels checksum 0 0 "$screen_width" "$band_top"; }
band_white() { pixels count 255 255 255 0 "$band_top" "$screen_width" 36; }
band_black() { pixels count 0 0 0 0 "$band_top" "$screen_width" 36; }
# The scene above the band holds still for two seconds.
scene_still() {
    local before
    before=$(scene)
    sleep 2
    [ "$(scene)" = "$before" ]
}
scene_moves() {
    local before
    before=$(scene)
    sleep 1
    [ "$(scene)" != "$before" ]
}
scene_is_not() { [ "$(scene)" != "$1" ]; }

echo "== --replay shows the round under its status line"
start_program "$game/tarvex" --replay "$round/round.tvxreplay"
wait_until 30 game_shows || fail "--replay did not show the round"
wait_until 10 scene_moves || fail "the round does not move"
[ "$(band_black)" -gt $(( screen_width * 36 * 6 / 10 )) ] || fail "no black band at the bottom: $(band_black) black pixels"
running_white=$(band_white)
[ "$running_white" -gt 50 ] || fail "no status text in the band: $running_white white pixels"

echo "== Space pauses: the picture holds still and says so"
press space
wait_until 10 scene_still || fail "the picture did not hold still after Space"
paused_white=$(band_white)
echo "status text: $running_white white pixels running, $paused_white paused"
[ "$paused_white" -gt $(( running_white + 50 )) ] || fail "the status line does not say paused"
screenshot replay_viewer_paused
paused_scene=$(scene)

echo "== Right skips 10 s ahead while paused, Left back (the round starts again)"
press Right
wait_until 20 scene_is_not "$paused_scene" || fail "Right showed no other picture"
wait_until 10 scene_still || fail "the picture after Right did not hold still"
ahead_scene=$(scene)
screenshot replay_viewer_ahead
press Left
press Left
wait_until 30 scene_is_not "$ahead_scene" || fail "Left showed no other picture"
wait_until 10 scene_still || fail "the picture after Left did not hold still"
game_running || fail "--replay ended while paused"

echo "== Space resumes, + speeds up, Escape ends it"
press space
press plus
wait_until 10 scene_moves || fail "the round did not go on after Space"
screenshot replay_viewer_faster
press Escape
wait_for_end 10
[ "$status" -eq 0 ] || fail "--replay exit status $status"
[ ! -e "$game/Data/Highscore.dat" ] && [ ! -e "$game/Data/Setting.dat" ] && [ ! -e "$game/Replays" ] \
    || fail "--replay saved something: $(ls "$game/Data" "$game"/Replays 2>/dev/null)"

echo "The viewer pauses, skips both ways, speeds up and ends on Escape."
