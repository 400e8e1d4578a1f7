#!/usr/bin/env bash
# The board as an operator installs it: both Debian packages from cpack
# installed with apt, the unit file checked by systemd-analyze, and the
# installed tarvex-board, started as an unprivileged user, answering its
# health check and its metrics. The packages are removed again at the end.
# Installing needs root: run as another user, it says so and is skipped.
#
# usage: board_package.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: installing packages with apt needs root"
    exit 77
fi
work=$(mktemp -d)
board_pid=
installed=
cleanup() {
    if [ -n "$board_pid" ]; then kill "$board_pid" 2>/dev/null || true; fi
    if [ -n "$installed" ]; then apt-get purge -y -q tarvex-board tarvex >/dev/null 2>&1 || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*" >&2
    [ -f "$work/board.log" ] && sed 's/^/  board: /' "$work/board.log" >&2
    exit 1
}
if dpkg -s tarvex >/dev/null 2>&1 || dpkg -s tarvex-board >/dev/null 2>&1; then
    fail "tarvex or tarvex-board is installed on this machine already; this test would remove it"
fi

echo "== cpack -G DEB"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
echo "== apt-get install of both packages"
installed=yes
apt-get install -y -q --no-install-recommends "$work"/package/tarvex_*.deb "$work"/package/tarvex-board_*.deb \
    >"$work/apt.log" 2>&1 || fail "apt-get install: $(tail -5 "$work/apt.log")"
[ -x /usr/bin/tarvex-board ] || fail "no /usr/bin/tarvex-board"
unit=/usr/lib/systemd/system/tarvex-board.service
[ -f "$unit" ] || fail "no $unit"
grep -qx 'ExecStart=/usr/bin/tarvex-board --data /var/lib/tarvex-board --listen 127.0.0.1:8080' "$unit" \
    || fail "the unit does not start the installed board: $(grep ExecStart "$unit")"

echo "== systemd-analyze verify"
# No systemd runs as the first process here: the check reads the unit file,
# its directives and the programs it names, but starts nothing, so the
# sandboxing itself is not exercised.
systemd-analyze verify "$unit" >"$work/verify.log" 2>&1 || fail "systemd-analyze verify: $(cat "$work/verify.log")"
[ ! -s "$work/verify.log" ] || fail "systemd-analyze verify warns: $(cat "$work/verify.log")"
man -w tarvex-board >/dev/null || fail "man tarvex-board finds no page"

echo "== the installed board as an unprivileged user"
data="$work/data"
mkdir -p "$data"
chown nobody: "$data"
chmod 755 "$work"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# setpriv execs the board itself, so the signal below reaches it.
setpriv --reuid=nobody --regid=nogroup --clear-groups /usr/bin/tarvex-board --data "$data" --listen "127.0.0.1:$port" >"$work/board.log" 2>&1 &
board_pid=$!
for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:$port/healthz" >"$work/health.json" 2>/dev/null && break
    kill -0 "$board_pid" 2>/dev/null || fail "the board ended"
    sleep 0.1
done
[ "$(cat "$work/health.json")" = '{"status":"ok"}' ] || fail "/healthz answered '$(cat "$work/health.json")'"
grep -q 'verifying with /usr/lib/games/tarvex/tarvex, version 1.0.0' "$work/board.log" \
    || fail "the board did not find the installed game"
curl -sf "http://127.0.0.1:$port/metrics" >"$work/metrics.txt" || fail "/metrics did not answer"
grep -qx 'tarvex_board_jobs_waiting 0' "$work/metrics.txt" || fail "/metrics: $(cat "$work/metrics.txt")"
[ "$(stat -c %U "$data/board.sqlite")" = nobody ] || fail "the database is not the board user's"
kill -TERM "$board_pid"
wait "$board_pid" || fail "the board ended with status $? after SIGTERM"
board_pid=
echo "The packages install, the unit verifies, and the installed board answers."
