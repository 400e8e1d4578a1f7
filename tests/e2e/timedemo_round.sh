#!/usr/bin/env bash
# --timedemo on the real program and the display: a committed round, with
# the start placement it was recorded from, is shown as fast as it goes and
# the figures are printed: one line each for the frames (every frame the
# round drew), the seconds, the average frames per second, the 1 % low and
# the worst frame, consistent with one another; exit 0 at the round's end.
# A folder gives exit 2 with a reason; nothing is saved.
#
# usage: timedemo_round.sh GAME_DIR SCREEN_PROBE SCREENSHOT_DIR
set -euo pipefail

game_source=$1
probe=$2
screens=$3
source "$(dirname "$0")/e2e_lib.sh"

round="$repository/tests/replays/window_bonus"
game="$work/game"
copy_game "$game"
cp "$round/Startup.dat" "$game/Data/Startup.dat"

echo "== --timedemo on a committed round"
timed_status=0
"$game/tarvex" --timedemo "$round/round.tvxreplay" >"$work/timed.out" 2>"$work/timed.err" || timed_status=$?
cat "$work/timed.out"
[ "$timed_status" -eq 0 ] || fail "--timedemo exit status $timed_status: $(cat "$work/timed.err")"
[ "$(wc -l <"$work/timed.out")" -eq 5 ] || fail "--timedemo did not print five lines"
number='[0-9]+(\.[0-9]+)?'
figure() { sed -nE "s/^$1: ($number)( ms.*)?$/\\1/p" "$work/timed.out"; }
frames=$(figure frames)
seconds=$(figure seconds)
fps=$(figure 'average frames per second')
low=$(figure '1% low')
worst=$(figure 'worst frame')
[ -n "$frames" ] && [ -n "$seconds" ] && [ -n "$fps" ] && [ -n "$low" ] && [ -n "$worst" ] \
    || fail "a figure is missing or malformed"
# The round drew 38 frames: --verify counts 39, the last of which ends the
# round without being drawn.
[ "$frames" -eq 38 ] || fail "--timedemo timed $frames frames, not the round's 38"
awk -v f="$frames" -v s="$seconds" -v r="$fps" -v l="$low" -v w="$worst" 'BEGIN {
    ok = s > 0 && r > 0 && (r * s - f) ^ 2 < (0.01 * f + 0.1) ^ 2 && l > 0 && l <= w && w <= s * 1000 + 0.01
    exit ok ? 0 : 1
}' || fail "the figures do not agree with one another"
[ ! -e "$game/Data/Highscore.dat" ] && [ ! -e "$game/Data/Setting.dat" ] && [ ! -e "$game/Replays" ] \
    || fail "--timedemo saved something: $(ls "$game/Data" "$game"/Replays 2>/dev/null)"

echo "== a folder gives exit 2 and a reason"
timed_status=0
"$game/tarvex" --timedemo "$work" >"$work/timed.out" 2>"$work/timed.err" || timed_status=$?
[ "$timed_status" -eq 2 ] || fail "--timedemo of a folder gave exit status $timed_status"
grep -q "is a folder" "$work/timed.err" || fail "no reason: $(cat "$work/timed.err")"
[ ! -s "$work/timed.out" ] || fail "figures printed for a folder"

echo "--timedemo prints its figures."
