#!/usr/bin/env bash
# What a frame cap saves: the real program plays a round under a private
# Xvfb, standing still for ten seconds, once with max_fps = 60 and once
# without a cap (0, the default), and prints for each the frames a second
# the round reached (its replay's frames over its seconds) and the share of
# one core the program took during those ten seconds (from /proc). Figures,
# not a test: run it on an idle machine.
#
# usage: tools/bench/run_capped_round.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
repository=$(cd "$(dirname "$0")/../.." && pwd)
game_source="$build/tarvex"
probe="$build/tests/e2e/tarvex_screen_probe"
screens=$(mktemp -d)
source "$repository/tests/e2e/e2e_lib.sh"

game="$work/game"
copy_game "$game"
place_on_pickup "$game"
mkdir -p "$XDG_CONFIG_HOME/tarvex"
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

for cap in 60 0; do
    printf '[video]\nmax_fps = %s\n' "$cap" >"$XDG_CONFIG_HOME/tarvex/options.ini"
    rm -f "$game/Data/Setting.dat"
    launch "$game"
    enter_name Cap
    wait_until 20 menu_shows || fail "the menu did not show"
    press Return
    wait_until 30 game_shows || fail "the round did not start"
    sleep 1
    before=$(cpu_ticks "$game_pid")
    started=${EPOCHREALTIME//[.,]/}
    sleep 10
    after=$(cpu_ticks "$game_pid")
    ended=${EPOCHREALTIME//[.,]/}
    press Escape
    wait_until 10 highscore_shows || fail "the round did not end"
    kill -TERM "$game_pid"
    wait_for_end 10
    verdict=$(env -u DISPLAY "$game/tarvex" --verify "$game/Replays/Last.tvxreplay" --json)
    frames=$(sed -n 's/.*"frames": \([0-9]*\).*/\1/p' <<<"$verdict")
    seconds=$(sed -n 's/.*"roundSeconds": \([0-9.]*\).*/\1/p' <<<"$verdict")
    awk -v cap="$cap" -v f="$frames" -v s="$seconds" -v t=$(( after - before )) -v hz="$ticks_per_second" \
        -v wall=$(( ended - started )) \
        'BEGIN { printf "max_fps = %-3s %6.1f frames a second over the round, %5.1f %% of a core\n",
                 cap, f / s, 100 * t / hz / (wall / 1e6) }'
done
rm -rf "$screens"
