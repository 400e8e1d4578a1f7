#!/usr/bin/env bash
# The board's figures on SQLite, then on a PostgreSQL 15 that this script
# starts on a Unix socket in a temporary folder and stops afterwards: one
# verifier's rate, a submission to its verdict, and GET / and
# GET /api/v1/scores under 50 clients with 100,000 names on the table.
# The server runs with synchronous_commit off, so that putting 100,000
# verdicts on the table one transaction at a time takes minutes, not an
# hour; the figures measured after that are reads.
# Run from the repository after building tarvex and tarvex_bench_board in
# build/:
#   tools/bench/run_board_bench.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
build="$(pwd)/build"
source tools/bench/bench_postgres.sh
trap stop_bench_postgres EXIT
start_bench_postgres synchronous_commit=off

# A game folder whose start is the recorded round's, as the board's tests do.
cp -r "$build/tarvex" "$pg_work/game"
cp tests/replays/standing_frag/Startup.dat "$pg_work/game/Data/Startup.dat"
round=tests/replays/standing_frag/round.tvxreplay
echo "load average: $(cat /proc/loadavg)"
"$build/tools/bench/tarvex_bench_board" "$pg_work/game" "$round"
echo "load average: $(cat /proc/loadavg)"
"$build/tools/bench/tarvex_bench_board" "$pg_work/game" "$round" "$pg_connection"
echo "load average: $(cat /proc/loadavg)"
