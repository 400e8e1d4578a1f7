#!/usr/bin/env bash
# Rounds ended by holding Escape, on the real program: a short hold and a
# long one. Each round's replay verifies and a local board takes it onto
# its table, however long the key was held. While the key is held the
# program only waits for it to be let go, so over the long hold it may use
# no more than a tenth of one core: a player who keeps a finger on the key
# must not leave the program spinning, nor its replay growing.
#
# usage: escape_hold.sh GAME_DIR SCREEN_PROBE SCREENSHOT_DIR BOARD_PROGRAM
set -euo pipefail

game_source=$1
probe=$2
screens=$3
board_program=$4
source "$(dirname "$0")/e2e_lib.sh"

game="$work/game"
copy_game "$game"

pick_board_port
start_board

# utime + stime of the game, in clock ticks: its whole process, so the
# renderer's own threads count too.
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
now_us() { echo "${EPOCHREALTIME//[.,]/}"; }

# Every check of both rounds is reported, not only the first that fails:
# the figures of one say what went wrong in the other.
problems=()
problem() {
    echo "   PROBLEM: $*" >&2
    problems+=("$*")
}

# hold_round SECONDS: a round from the menu, ended at once by Escape held
# SECONDS; CPU use over a hold of a second or more is judged.
hold_round() {
    local hold=$1 ticks_before ticks_after start_us end_us cpu_us wall_us verdict=0 answer=0 output
    echo "== Escape held $hold s"
    launch "$game"
    # The start window keeps the last name: it is typed for the first round.
    enter_name "$name_to_type"
    name_to_type=
    wait_until 20 menu_shows || fail "the menu did not show"
    press Return
    wait_until 30 game_shows || fail "the game did not start"
    xdotool keydown Escape
    ticks_before=$(cpu_ticks)
    start_us=$(now_us)
    sleep "$hold"
    ticks_after=$(cpu_ticks)
    end_us=$(now_us)
    xdotool keyup Escape
    # Only a long hold is judged: the frame under way when the key went
    # down is still drawn within the hold, a cost a short one cannot spread.
    if [ "${hold%.*}" -ge 1 ]; then
        cpu_us=$(( (ticks_after - ticks_before) * 1000000 / ticks_per_second ))
        wall_us=$(( end_us - start_us ))
        echo "   CPU over the hold: $(( cpu_us / 1000 )) ms in $(( wall_us / 1000 )) ms," \
            "$(( cpu_us * 100 / wall_us )) % of a core"
        [ $(( cpu_us * 10 )) -le "$wall_us" ] || problem "the program used $(( cpu_us * 100 / wall_us )) % of a core while Escape was held $hold s"
    fi
    wait_until 10 highscore_shows || fail "the highscore screen did not show once Escape was let go"
    press Escape
    wait_until 10 menu_shows || fail "Escape did not return to the menu"
    exit_from_menu
    wait_for_end 10
    [ "$status" -eq 0 ] || fail "exit status $status"

    local round="$screens/escape_held_${hold}s.tvxreplay"
    cp "$game/Replays/Last.tvxreplay" "$round"
    output=$("$game/tarvex" --verify "$round" 2>&1) || verdict=$?
    echo "   --verify (exit $verdict): $output"
    [ "$verdict" -eq 0 ] || problem "the round of the $hold s hold does not verify (exit $verdict)"
    output=$("$game/tarvex" --submit "$round" --board "$url" 2>&1) || answer=$?
    echo "   --submit (exit $answer): $output"
    [ "$answer" -eq 0 ] && grep -q '^verified: ' <<<"$output" \
        || problem "the board did not take the round of the $hold s hold onto its table (exit $answer)"
}

name_to_type=Holder
hold_round 0.15
hold_round 3
[ "${#problems[@]}" -eq 0 ] || fail "${#problems[@]} problem(s), each named above"
echo "PASSED"
