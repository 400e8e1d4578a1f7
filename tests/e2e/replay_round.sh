#!/usr/bin/env bash
# Every round on record, on the real program: a round played by synthetic
# input leaves its replay in Replays/ beside Data/, tied to its highscore
# entry by the index, and `--verify` replays it without a display to the
# recorded score (exit 0); `--replay` shows it on the display, keeps its
# last picture until Escape and saves nothing. A damaged copy gives exit 2 with a reason. A
# round ended by SIGTERM ends the program within a second and keeps what
# was recorded as the last round's replay, which `--verify` replays to the
# moment the signal came. A round ended by SIGKILL leaves its recording as
# a temporary file, which the next start keeps as the last round's replay:
# `--verify` replays it to its last whole frame, less than about a second
# before the kill, and exits 3.
#
# With KEEP_REPLAYS=DIR the two replays and the start placement they were
# played from are copied there (how tests/replays/ was made).
#
# usage: replay_round.sh GAME_DIR SCREEN_PROBE SCREENSHOT_DIR
set -euo pipefail

game_source=$1
probe=$2
screens=$3
source "$(dirname "$0")/e2e_lib.sh"

game="$work/game"
copy_game "$game"
place_on_pickup "$game"
replays="$game/Replays"

# verify FILE: runs --verify with no display; its output lands in
# $verified and its exit status in $verify_status.
verify() {
    verify_status=0
    verified=$(env -u DISPLAY -u WAYLAND_DISPLAY "$game/tarvex" --verify "$1" 2>"$work/verify.err") || verify_status=$?
}

echo "== A round: the weapon picked up, a frag of the standing bot, Escape"
play_frag_round Ann "$game/tarvex"
press Escape
wait_until 10 menu_shows || fail "Escape did not return to the menu"
exit_from_menu
wait_for_end 10
[ "$status" -eq 0 ] || fail "exit status $status"

read -r name score <<<"$(highscore_entry "$game/Data/Highscore.dat" 0)"
[ "$name" = Ann ] && [ "$score" -ge 100 ] || fail "the round did not enter the table: '$name' $score"

echo "== Replays/ holds the last round and the entry's replay, tied by the index"
[ -s "$replays/Last.tvxreplay" ] || fail "no replay of the last round"
entry=$(awk 'NR == 2 { print $2 }' "$replays/Index")
[ "$entry" != - ] && [ -s "$replays/$entry" ] || fail "the index ties no replay to the entry: $(cat "$replays/Index")"
cmp -s "$replays/Last.tvxreplay" "$replays/$entry" || fail "the entry's replay is not the round's"
[ "$(ls "$replays" | wc -l)" -eq 3 ] || fail "Replays holds more than it should: $(ls "$replays")"

echo "== --verify replays it without a display to the recorded score"
verify "$replays/$entry"
echo "$verified"
[ "$verify_status" -eq 0 ] || fail "--verify exit status $verify_status: $(cat "$work/verify.err")"
grep -qx "name: Ann" <<<"$verified" || fail "--verify did not name the player"
grep -qx "recorded score: $score" <<<"$verified" || fail "--verify did not print the recorded score $score"
grep -qx "replayed score: $score" <<<"$verified" || fail "--verify did not reach the score $score"

echo "== --replay shows it on the display and keeps its last picture until Escape"
cp "$game/Data/Highscore.dat" "$work/Highscore.before"
cp "$game/Data/Setting.dat" "$work/Setting.before"
start_program "$game/tarvex" --replay "$replays/$entry"
wait_until 30 game_shows || fail "--replay did not show the round"
# While the round runs its clock line changes every second: a picture that
# holds still for longer is the last one, kept until Escape.
picture_still() {
    local before
    before=$(pixels checksum 0 0 "$screen_width" "$screen_height")
    sleep 2.5
    [ "$(pixels checksum 0 0 "$screen_width" "$screen_height")" = "$before" ]
}
wait_until 60 picture_still || fail "the watched round did not come to its last picture"
game_running || fail "--replay ended before Escape"
screenshot replay_last_picture
game_shows || fail "the last picture is not the round's"
press Escape
wait_for_end 10
[ "$status" -eq 0 ] || fail "--replay exit status $status"
cmp -s "$game/Data/Highscore.dat" "$work/Highscore.before" || fail "--replay wrote the highscore table"
cmp -s "$game/Data/Setting.dat" "$work/Setting.before" || fail "--replay wrote the settings"

echo "== A damaged copy gives exit 2 and a reason"
cp "$replays/Last.tvxreplay" "$work/damaged.tvxreplay"
size=$(stat -c %s "$work/damaged.tvxreplay")
printf '\x55' | dd of="$work/damaged.tvxreplay" bs=1 seek=$(( size / 2 )) conv=notrunc status=none
verify "$work/damaged.tvxreplay"
[ "$verify_status" -eq 2 ] || fail "a damaged replay gave exit status $verify_status"
[ "$(wc -l <"$work/verify.err")" -eq 1 ] && grep -q "damaged" "$work/verify.err" \
    || fail "no one-line reason: $(cat "$work/verify.err")"

if [ -n "${KEEP_REPLAYS:-}" ]; then
    mkdir -p "$KEEP_REPLAYS/standing_frag"
    cp "$replays/Last.tvxreplay" "$KEEP_REPLAYS/standing_frag/round.tvxreplay"
    cp "$game/Data/Startup.dat" "$KEEP_REPLAYS/standing_frag/Startup.dat"
fi

echo "== SIGTERM in the middle of a round: the end within a second, the replay kept"
# The start window would offer the last name again.
rm -f "$game/Data/Setting.dat"
launch "$game"
enter_name Bea
wait_until 20 menu_shows || fail "the menu did not show"
press Return
wait_until 30 game_shows || fail "the game did not start"
xdotool keydown Up
sleep 2
xdotool keyup Up
sleep 0.5
sent=${EPOCHREALTIME//[.,]/}
kill -TERM "$game_pid"
wait_for_end 5
took=$(( (${EPOCHREALTIME//[.,]/} - sent) / 1000 ))
echo "ended ${took} ms after SIGTERM, status $status"
[ "$took" -lt 1000 ] || fail "the program took ${took} ms to end"
verify "$replays/Last.tvxreplay"
echo "$verified"
[ "$verify_status" -eq 0 ] || fail "--verify of the cut-off round: exit $verify_status: $(cat "$work/verify.err")"
grep -qx "name: Bea" <<<"$verified" || fail "the last round's replay is not the cut-off round"
[ "$(ls "$replays" | wc -l)" -eq 3 ] || fail "Replays holds more than it should: $(ls "$replays")"

if [ -n "${KEEP_REPLAYS:-}" ]; then
    mkdir -p "$KEEP_REPLAYS/walk_then_signal"
    cp "$replays/Last.tvxreplay" "$KEEP_REPLAYS/walk_then_signal/round.tvxreplay"
    cp "$game/Data/Startup.dat" "$KEEP_REPLAYS/walk_then_signal/Startup.dat"
fi
echo "== SIGKILL in the middle of a round: kept at the next start, verified as cut short"
rm -f "$game/Data/Setting.dat"
launch "$game"
enter_name Cid
wait_until 20 menu_shows || fail "the menu did not show"
press Return
wait_until 30 game_shows || fail "the game did not start"
shown=${EPOCHREALTIME//[.,]/}
xdotool keydown Up
sleep 3.5
killed=${EPOCHREALTIME//[.,]/}
kill -KILL "$game_pid"
xdotool keyup Up
wait_for_end 5
ls "$replays"/Last.tvxreplay.new* >/dev/null 2>&1 || fail "the killed round left no recording: $(ls "$replays")"
# The round had run at least this long when it was killed.
played_ms=$(( (killed - shown) / 1000 ))
launch "$game"
kill -TERM "$game_pid"
wait_for_end 5
verify "$replays/Last.tvxreplay"
echo "$verified"
[ "$verify_status" -eq 3 ] || fail "--verify of the killed round: exit $verify_status: $verified $(cat "$work/verify.err")"
grep -qx "name: Cid" <<<"$verified" || fail "the last round's replay is not the killed round"
kept=$(sed -nE 's/^cut short at frame [0-9]+ \(([0-9]+)\.([0-9]) seconds\): consistent so far.*/\1\2/p' <<<"$verified")
[ -n "$kept" ] || fail "--verify did not say where the round was cut short"
echo "played at least ${played_ms} ms, kept $(( 10#$kept * 100 )) ms"
# Each flush of the recording follows the last by a second of the round.
[ $(( 10#$kept * 100 )) -ge $(( played_ms - 1500 )) ] || fail "SIGKILL lost more than about a second of the round"
! ls "$replays"/Last.tvxreplay.new* >/dev/null 2>&1 || fail "the recovered recording was left: $(ls "$replays")"

echo "Rounds are on record and replay to their scores."
