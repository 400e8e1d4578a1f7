#!/usr/bin/env bash
# Verifications a second of one and two tarvex-board --verifier processes, on
# SQLite and on a PostgreSQL 15 that this script starts on a Unix socket in a
# temporary folder (as "nobody" when run as root) and stops afterwards.
# Run from the repository after building tarvex, tarvex-board and
# tarvex_bench_board_jobs in build/:
#   tools/bench/run_board_jobs.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
build="$(pwd)/build"
source tools/bench/bench_postgres.sh
trap stop_bench_postgres EXIT
start_bench_postgres

# A game folder whose start is the recorded round's, as the board's tests do.
cp -r "$build/tarvex" "$pg_work/game"
cp tests/replays/standing_frag/Startup.dat "$pg_work/game/Data/Startup.dat"
"$build/tools/bench/tarvex_bench_board_jobs" "$build/board/tarvex-board" "$pg_work/game" \
    tests/replays/standing_frag/round.tvxreplay "$pg_connection" 2>"$pg_work/bench.log" \
    || { tail -20 "$pg_work/bench.log" >&2; exit 1; }
