#!/usr/bin/env bash
# The frame benchmark in one command: builds in Release, starts a private
# Xvfb at 1920 x 1080 x 24 with a window manager (without one the
# full-screen window keeps its first size), times the real program from its
# start to the start window on the screen, then runs tarvex_bench_frame,
# which adds "ENTER" to the menu, prints every figure and checks the
# budgets, after the figures of --timedemo on a committed real round.
# Exits non-zero when a budget is missed or the timedemo fails.
#
# usage: tools/bench/run_frame_bench.sh [BUILD_DIR] [benchmark options...]
#        (default BUILD_DIR: build-bench in the repository)
set -euo pipefail

repository=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repository/build-bench}
shift || true
startup_runs=5

cmake -S "$repository" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target tarvex tarvex_bench_frame >/dev/null

display_number=$(( 90 + RANDOM % 400 ))
while [ -e "/tmp/.X${display_number}-lock" ]; do
    display_number=$(( display_number + 1 ))
done
Xvfb ":${display_number}" -screen 0 1920x1080x24 -nolisten tcp >/tmp/tarvex-bench-xvfb.log 2>&1 &
xvfb_pid=$!
export DISPLAY=":${display_number}"
export SDL_AUDIODRIVER=dummy
game_pid=
wm_pid=
timed_game=
cleanup() {
    if [ -n "$timed_game" ]; then rm -rf "$timed_game"; fi
    if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
    if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
    kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
openbox >/tmp/tarvex-bench-openbox.log 2>&1 &
wm_pid=$!
sleep 0.5

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
# until_within SECONDS COMMAND...: polls as fast as the command allows.
until_within() {
    local deadline=$(( $(now_ms) + $1 * 1000 ))
    shift
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.01
    done
}
start_window() { xdotool search --onlyvisible --name '^Tarvex$' 2>/dev/null | head -1 | grep -q .; }

# Program start to the start window on the screen, in ms, into $elapsed_ms.
time_start_window() {
    local start
    start=$(now_ms)
    "$build/tarvex/tarvex" &
    game_pid=$!
    until_within 20 start_window || fail "the start window did not show"
    elapsed_ms=$(( $(now_ms) - start ))
    # The start window pumps no SDL events, so a polite signal would wait.
    kill -KILL "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}

windows=()
for _ in $(seq "$startup_runs"); do
    time_start_window
    windows+=("$elapsed_ms")
done
window_ms=$(printf '%s\n' "${windows[@]}" | sort -n | sed -n "$(( (startup_runs + 1) / 2 ))p")
echo "program start to the start window on the screen, $startup_runs runs (ms): ${windows[*]}; median $window_ms"
echo "load average: $(cat /proc/loadavg)"

# A committed real round drawn as fast as it goes, from the start placement
# it was recorded with, timed by the program's own clock.
round="$repository/tests/replays/window_bonus"
timed_game=$(mktemp -d)
cp -r "$build/tarvex/." "$timed_game"
cp "$round/Startup.dat" "$timed_game/Data/Startup.dat"
echo "--timedemo of tests/replays/window_bonus:"
"$timed_game/tarvex" --timedemo "$round/round.tvxreplay" | sed 's/^/  /'

"$build/tools/bench/tarvex_bench_frame" --window-ms "$window_ms" "$@"
