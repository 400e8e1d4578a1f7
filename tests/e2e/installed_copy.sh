#!/usr/bin/env bash
# The installed game, as a packager stages it: `cmake --install` with
# DESTDIR into a staging folder, the staged tree made read-only, and the
# staged usr/games/tarvex (the relative link) started with HOME and
# XDG_DATA_HOME pointing at empty temporary folders. A name, "ENTER", a
# round with a frag, the highscore screen and the exit, played as in
# real_round.sh. Afterwards the settings and the highscore table lie under
# $XDG_DATA_HOME/tarvex/Data/ and nothing under the staged tree changed.
# Both windows carry the program's X class and icon.
#
# usage: installed_copy.sh BUILD_DIR SCREEN_PROBE SCREENSHOT_DIR
set -euo pipefail

build=$1
probe=$2
screens=$3
source "$(dirname "$0")/e2e_lib.sh"

stage="$work/stage"
program="$stage/usr/lib/games/tarvex"
echo "== Install into $stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
[ -f "$program/INSTALLED" ] || fail "the installed copy carries no marker"
[ -e "$build/tarvex/INSTALLED" ] && fail "the build's own copy carries the marker"
[ "$(readlink "$stage/usr/games/tarvex")" = ../lib/games/tarvex/tarvex ] \
    || fail "usr/games/tarvex is not the relative link ($(readlink "$stage/usr/games/tarvex"))"
[ -f "$program/Data/Setting.dat" ] || [ -f "$program/Data/Highscore.dat" ] \
    && fail "the installed copy ships settings or highscores"

# The player placed before the bot, as in real_round.sh, so that the held
# fire button frags it; written before the checksums are taken.
place_on_pickup "$program"

# Every path with its type, mode and link target, and every file's checksum.
tree_listing() {
    (cd "$stage" && find . -printf '%p %y %m %l\n' | LC_ALL=C sort && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
chmod -R a-w "$stage"
tree_listing >"$work/before.txt"

export HOME="$work/home"
export XDG_DATA_HOME="$work/data"
mkdir -p "$HOME" "$XDG_DATA_HOME"
saves="$XDG_DATA_HOME/tarvex/Data"

# window_class ID: the WM_CLASS of a window, e.g. "Tarvex", "Tarvex".
window_class() { xprop -id "$1" WM_CLASS | sed 's/^WM_CLASS(STRING) = //'; }
class_is_tarvex() { [ "$(window_class "$1")" = '"Tarvex", "Tarvex"' ]; }
window_has_icon() { xprop -id "$1" _NET_WM_ICON | grep -q 'Icon ('; }

echo "== Start window of the staged usr/games/tarvex"
launch "$stage/usr/games"
start_id=$(start_window)
# The class and icon are set as the window is made; a loaded desktop may
# show them a moment later.
wait_until 5 class_is_tarvex "$start_id" || fail "start window class: $(window_class "$start_id")"
wait_until 5 window_has_icon "$start_id" || fail "the start window has no icon"
screenshot installed_start_window

echo "== Name, ENTER, Start a new game"
enter_name Ann
wait_until 20 menu_shows || fail "the menu did not show (a write-protection notice?)"
game_id=$(xdotool search --onlyvisible --class '^Tarvex$' | head -1)
[ -n "$game_id" ] || fail "no visible window of class Tarvex"
class_is_tarvex "$game_id" || fail "game window class: $(window_class "$game_id")"
window_has_icon "$game_id" || fail "the game window has no icon"
screenshot installed_menu
[ -f "$saves/Setting.dat" ] || fail "no Setting.dat in $saves after ENTER"
press Return
wait_until 30 game_shows || fail "the game did not start"

echo "== Fire at the bot until it lies dead"
xdotool mousedown 1
# The frag needs the weapon in hand: hold the button on from then on.
wait_for_weapon 15
sleep 0.8
screenshot installed_round
sleep 0.8
xdotool mouseup 1
sleep 0.5

echo "== Escape, the highscore screen with the new entry in red"
press Escape
wait_until 10 highscore_shows || fail "the highscore screen did not show"
wait_until 5 new_entry_red || { screenshot installed_highscore; fail "the new entry is not red"; }
screenshot installed_highscore

echo "== Escape, then Exit game"
press Escape
wait_until 10 menu_shows || fail "Escape did not return to the menu"
exit_from_menu
wait_for_end 10
[ "$status" -eq 0 ] || fail "exit status $status"

echo "== The saves lie per user"
[ "$(stat -c %s "$saves/Highscore.dat")" -eq 160 ] || fail "Highscore.dat has $(stat -c %s "$saves/Highscore.dat") bytes"
read -r name score <<<"$(highscore_entry "$saves/Highscore.dat" 0)"
echo "best entry: $name $score"
[ "$name" = Ann ] || fail "the best entry is '$name'"
[ "$score" -ge 100 ] || fail "the round scored only $score"
[ "$(tail -n 1 "$saves/Setting.dat")" = $'"Ann"\r' ] || fail "Setting.dat holds $(od -c "$saves/Setting.dat")"

echo "== Nothing under the staged tree changed"
tree_listing >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "the staged tree changed"
echo "The installed copy keeps its saves per user and leaves its own folder alone."
