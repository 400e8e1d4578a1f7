#!/usr/bin/env bash
# The menu left alone takes (almost) no processor time: it sleeps until the
# next event instead of polling. The program's own CPU time (user and
# system, from /proc) over ten seconds of an idle menu must stay below 5 %
# of one core. CPU time is what the process used, not wall time, so a busy
# machine does not make it larger. Prints the figure for README.
#
# usage: menu_idle.sh GAME_DIR SCREEN_PROBE SCREENSHOT_DIR
set -euo pipefail

game_source=$1
probe=$2
screens=$3
source "$(dirname "$0")/e2e_lib.sh"

game="$work/game"
copy_game "$game"

IDLE_SECONDS=10
LIMIT_PERCENT=5

# utime + stime of the game, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }

echo "== Start window, name, ENTER, the menu"
launch "$game"
enter_name Ann
wait_until 20 menu_shows || fail "the menu did not show"
screenshot menu_idle
# The menu has drawn itself; from here on it only waits.
sleep 1
before=$(cpu_ticks)
sleep "$IDLE_SECONDS"
after=$(cpu_ticks)
ticks_per_second=$(getconf CLK_TCK)
used=$(( after - before ))
# Percent of one core, to one decimal.
percent_tenths=$(( used * 1000 / (IDLE_SECONDS * ticks_per_second) ))
echo "menu idle: $used clock ticks in $IDLE_SECONDS s ($(( percent_tenths / 10 )).$(( percent_tenths % 10 )) % of a core)"
[ "$percent_tenths" -lt $(( LIMIT_PERCENT * 10 )) ] \
    || fail "the idle menu took $used ticks in $IDLE_SECONDS s, over $LIMIT_PERCENT % of a core"

echo "== Exit game"
exit_from_menu
wait_for_end 20
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASSED"
