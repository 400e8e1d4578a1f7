#!/usr/bin/env bash
# The game with a world table, on the real program and a real tarvex-board:
# a round played with the board set is sent in the background, verified as
# a ranked round, and its world rank stands under the highscore table; with
# the board (set in options.ini this time) away the round waits in Outbox/
# and goes at the next start;
# with no board set the program opens no network socket at all (strace
# watches every socket it makes, and sees the one a board needs).
#
# usage: world_round.sh GAME_DIR SCREEN_PROBE SCREENSHOT_DIR BOARD_PROGRAM
set -euo pipefail

game_source=$1
probe=$2
screens=$3
board_program=$4
source "$(dirname "$0")/e2e_lib.sh"

game="$work/game"
copy_game "$game"
place_on_pickup "$game"
outbox="$game/Outbox"

pick_board_port
# http_get PATH: the body of the board's answer.
http_get() {
    exec 3<>"/dev/tcp/127.0.0.1/$port"
    printf 'GET %s HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' "$1" >&3
    sed '1,/^\r$/d' <&3
    exec 3<&-
}
on_table() { http_get "/api/v1/scores?table=$1" | grep -q "\"name\":\"$2\""; }
waiting_rounds() { find "$outbox" -name '*.tvxreplay' 2>/dev/null | wc -l; }
# The line under the table, between the last entry and "This game".
world_line_black() { black_in_rows $(( screen_height / 2 + 80 )) 36; }

leave_from_highscore() {
    press Escape
    wait_until 10 menu_shows || fail "Escape did not return to the menu"
    exit_from_menu
    wait_for_end 10
    [ "$status" -eq 0 ] || fail "exit status $status"
}
trace_sockets() { strace -f --seccomp-bpf -qq -e trace=socket -o "$1" "${@:2}"; }

echo "== With the board set: the round is ranked and its world rank shows under the table"
start_board
play_frag_round Ann trace_sockets "$work/sockets.board" "$game/tarvex" --board "$url"
wait_until 60 on_table ranked Ann \
    || fail "the round did not reach the ranked table: $(http_get "/api/v1/scores?table=all") $(cat "$work/board.log")"
sleep 1.5
screenshot world_rank
[ "$(world_line_black)" -gt 50 ] || fail "no world line under the table"
leave_from_highscore
[ "$(waiting_rounds)" -eq 0 ] || fail "the sent round still waits in the outbox"
grep -q 'AF_INET' "$work/sockets.board" || fail "strace saw no network socket even with a board"

echo "== The board away, set in options.ini: the round waits in Outbox/ and goes at the next start"
stop_board
mkdir -p "$XDG_CONFIG_HOME/tarvex"
printf '[online]\nboard = %s\n' "$url" >"$XDG_CONFIG_HOME/tarvex/options.ini"
rm -f "$game/Data/Setting.dat"
play_frag_round Bea "$game/tarvex"
wait_until 30 test "$(waiting_rounds)" -eq 1 || fail "the round is not in the outbox"
sleep 1.5
screenshot world_not_sent
[ "$(world_line_black)" -gt 50 ] || fail "no world line says the round was not sent"
leave_from_highscore
start_board
launch "$game"
enter_name Bea
wait_until 20 menu_shows || fail "the menu did not show"
wait_until 60 test "$(waiting_rounds)" -eq 0 || fail "the waiting round was not sent at the start"
wait_until 60 on_table all Bea || fail "the waiting round did not reach the table"
exit_from_menu
wait_for_end 10
rm "$XDG_CONFIG_HOME/tarvex/options.ini"

echo "== No board set: no network socket, no world line"
stop_board
rm -f "$game/Data/Setting.dat"
play_frag_round Cid trace_sockets "$work/sockets.none" "$game/tarvex"
[ "$(world_line_black)" -eq 0 ] || fail "a world line shows without a board"
leave_from_highscore
grep -c 'socket(' "$work/sockets.none" >/dev/null || fail "strace saw no socket at all: it did not watch"
if grep 'AF_INET' "$work/sockets.none"; then
    fail "the program opened a network socket without a board"
fi
echo "PASSED"
