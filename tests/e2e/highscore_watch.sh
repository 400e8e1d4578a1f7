#!/usr/bin/env bash
# Watching a round from the highscore table on the real program: a round
# that frags the bot is played, the table shows it in red; Down marks the
# entry with ">" (left of its text), Return shows the round again on the
# game's own window (the 3D scene with its overlay, moving), Escape ends the
# watching and the table is back, then Escape leaves to the menu. The
# watching records nothing: the table, its Index and the last round's
# replay stay as they were. A second round played after the watching still
# plays and records itself.
#
# usage: highscore_watch.sh GAME_DIR SCREEN_PROBE SCREENSHOT_DIR
set -euo pipefail

game_source=$1
probe=$2
screens=$3
source "$(dirname "$0")/e2e_lib.sh"

game="$work/game"
copy_game "$game"
place_on_pickup "$game"

# The table's entry lines are lines 2 to 6 of ten of 40 pixels centred on
# the screen; the marker stands left of the centred text.
entry_top() { echo $(( screen_height / 2 - 200 + 40 * ($1 + 2) )); }
left_half_black() { pixels count 0 0 0 0 "$(entry_top 0)" $(( screen_width / 2 - 150 )) 40; }
marker_shows() { [ "$(left_half_black)" -gt 20 ]; }
scene() { pixels checksum 0 0 "$screen_width" $(( screen_height - 36 )); }
scene_moves() {
    local before
    before=$(scene)
    sleep 1
    [ "$(scene)" != "$before" ]
}
saved_state() { md5sum "$game"/Data/Highscore.dat "$game"/Replays/*; }

echo "== A round that frags the bot, then the table"
play_frag_round Ann "$game/tarvex"
wait_until 10 new_entry_red || fail "the new entry is not red"
[ "$(highscore_entry "$game/Data/Highscore.dat" 0 | cut -d' ' -f1)" = Ann ] || fail "Ann is not first"
before=$(saved_state)
screenshot watch_table_before
marker_shows && fail "the table shows a marker before any key"

echo "== Down marks the entry, Return watches its round"
press_until 10 Down marker_shows || fail "Down marked no entry"
screenshot watch_table_marked
press Return
wait_until 20 game_shows || fail "Return did not show the round"
wait_until 10 scene_moves || fail "the watched round does not move"
screenshot watch_mid_round
band_white=$(pixels count 255 255 255 0 $(( screen_height - 36 )) "$screen_width" 36)
[ "$band_white" -gt 50 ] || fail "no status line under the watched round ($band_white white pixels)"

echo "== Escape ends the watching: the table is back, marked"
press_until 10 Escape highscore_shows || fail "Escape did not bring the table back"
wait_until 10 marker_shows || fail "the table came back without its marker"
wait_until 10 new_entry_red || fail "the table came back without this game's entry in red"
screenshot watch_table_after
[ "$(saved_state)" = "$before" ] || fail "watching changed the saved table or replays"

echo "== Escape leaves to the menu; a second round plays and enters the table"
press_until 10 Escape menu_shows || fail "Escape did not leave the table"
press Return
wait_until 30 game_shows || fail "the second game did not start"
sleep 2
press Escape
wait_until 10 highscore_shows || fail "the second round's table did not show"
press_until 10 Escape menu_shows || fail "Escape did not leave the second table"
exit_from_menu
wait_for_end 10
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(saved_state | grep Last.tvxreplay)" != "$(echo "$before" | grep Last.tvxreplay)" ] \
    || fail "the second round left no replay of its own"
"$game/tarvex" --info "$game/Replays/Last.tvxreplay" >"$work/info.txt" 2>&1 \
    || fail "the round played after watching left no readable replay: $(cat "$work/info.txt")"

echo "The table's round was watched and the session went on as before."
