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
bin=/usr/lib/postgresql/15/bin
work="$(mktemp -d /tmp/tarvex-board-jobs-XXXXXX)"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$work"
    run_as=(runuser -u nobody --)
fi
stop() {
    "${run_as[@]}" "$bin/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap stop EXIT
"${run_as[@]}" "$bin/initdb" -D "$work/data" -U tarvex -A trust -E UTF8 --no-locale >/dev/null
"${run_as[@]}" "$bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w \
    -o "-k $work -c listen_addresses=''" start >/dev/null

# A game folder whose start is the recorded round's, as the board's tests do.
cp -r "$build/tarvex" "$work/game"
cp tests/replays/standing_frag/Startup.dat "$work/game/Data/Startup.dat"
"$build/tools/bench/tarvex_bench_board_jobs" "$build/board/tarvex-board" "$work/game" \
    tests/replays/standing_frag/round.tvxreplay "host=$work user=tarvex dbname=postgres" 2>"$work/bench.log" || { tail -20 "$work/bench.log" >&2; exit 1; }
