#!/usr/bin/env bash
# The real program meeting missing, cut-short and damaged files, each case on
# a fresh copy of the game folder. A file that a mesh needs ends the program
# with the 3d-objects or 3d-coordinates message when the game starts (no
# message for the blood decal's bitmap); a damaged level data file does not
# stop the game; a missing wave file ends the program with the sound
# message right after "ENTER"; without Background.bmp the menu is written
# over the old screen; damaged settings and highscores neither crash the
# program nor leave the highscore file broken; a write-protected Data folder
# gives the notice and then the game. After each message the program must
# end with status 1 and the desktop as it was; no case may crash or hang.
#
# Message boxes are recognised by their picture: tarvex_message_box_reference
# shows the same box for the expected text, and the two must be identical.
#
# usage: damaged_files.sh GAME_DIR SCREEN_PROBE MESSAGE_BOX_REFERENCE SCREENSHOT_DIR
set -euo pipefail

game_source=$1
probe=$2
reference=$3
screens=$4
source "$(dirname "$0")/e2e_lib.sh"

OBJECTS_MESSAGE="There was an error while loading the 3d-objects."
COORDINATES_MESSAGE="There was an error while loading the 3d-coordinates."
SOUND_MESSAGE="There was an error while opening the sound device or loading the sounds."
WRITE_PROTECTED_NOTICE="The settings couldn't be saved because the files are write-protected. Disable the write-protection in the Data-folder."

# ---- Message boxes

# The size of the message box on screen and a checksum of its icon and
# text. The row of the button is left out: its focus frame shows only when
# the box holds the keyboard focus, which a box over the start window may
# not get.
BUTTON_ROW=35
box_signature() {
    local window
    window=$(message_box) || return 1
    eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)" || return 1
    echo "${WIDTH}x${HEIGHT}:$(pixels checksum "$X" "$Y" "$WIDTH" $(( HEIGHT - BUTTON_ROW )))"
}

box_is() { [ "$(box_signature)" = "$1" ]; }

# OK by Return, with the box given the focus first: another window of the
# program may hold it.
close_box() {
    local window
    for _ in $(seq 10); do
        window=$(message_box) || return 0
        xdotool windowactivate "$window" 2>/dev/null || true
        xdotool windowfocus "$window" 2>/dev/null || true
        xdotool key Return
        sleep 0.5
        message_box >/dev/null || return 0
        echo "   (Return did not close the box; clicking its button)" >&2
        eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)" || continue
        xdotool mousemove $(( X + WIDTH - 45 )) $(( Y + HEIGHT - 18 )) click 1
        sleep 0.5
    done
    screenshot "stuck_box_${case_name:-reference}"
    if [ -n "$game_pid" ] && command -v gdb >/dev/null; then
        gdb -p "$game_pid" -batch -ex "thread apply all bt" 2>/dev/null | grep -E '^(#|Thread)' | head -60 >&2 || true
    fi
    fail "${case_name:-reference}: the message box does not close; windows: $(
        for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
            echo -n "$(xdotool getwindowname "$window")/$(xdotool getwindowgeometry "$window" | tr -s '\n ' ' '); "
        done) focus $(xdotool getwindowfocus -f)"
}

# reference_signature VARIABLE ICON TEXT: the picture of the box the
# toolkit shows for TEXT, into VARIABLE. It runs in the script's own shell,
# not in a $(...) subshell, so that a failure ends the script and the
# cleanup knows the reference box's process.
reference_signature() {
    "$reference" "$2" "$3" &
    local reference_pid=$!
    track "$reference_pid"
    wait_until 10 message_box || fail "the reference box for '$3' did not show"
    # Let it finish drawing: the picture must hold still.
    local signature previous=
    for _ in $(seq 20); do
        sleep 0.2
        signature=$(box_signature) || true
        [ -n "$signature" ] && [ "$signature" = "$previous" ] && break
        previous=$signature
    done
    [ -n "$signature" ] || fail "the reference box for '$3' could not be read"
    close_box
    wait "$reference_pid" || fail "the reference box for '$3' ended with status $?"
    untrack "$reference_pid"
    printf -v "$1" '%s' "$signature"
}

# ---- Damage

# Offset of the first byte of a text file's last item: cutting the file
# there leaves every item before it and loses the last one whole.
last_item_start() {
    perl -0777 -ne 's/\s+\z//; print /\A(.*[,\n])/s ? length($1) : 0' "$1"
}

# cut FILE zero|half|last: a text file loses at least its last item (half
# keeps half of what stands before it); a bitmap keeps half its bytes.
cut_file() {
    local whole keep
    if [[ "$1" == *.bmp ]]; then
        whole=$(stat -c %s "$1")
    else
        whole=$(last_item_start "$1")
    fi
    case $2 in
        zero) keep=0 ;;
        half) keep=$(( whole / 2 )) ;;
        last) keep=$whole ;;
    esac
    truncate -s "$keep" "$1"
}

# Random bytes from a fixed seed, so each run damages the same way.
random_bytes() {
    local count=$1
    RANDOM=$2
    for _ in $(seq "$count"); do printf "\\x$(printf %02x $(( RANDOM % 256 )))"; done
}

# ---- Playing

desktop=
expect_box() {
    if ! wait_until 20 box_is "$1"; then
        screenshot "unexpected_box_$case_name"
        fail "$case_name: expected the box '$2', saw '$(box_signature || echo no box)'"
    fi
    close_box
}

desktop_restored() { [ "$(pixels checksum)" = "$desktop" ]; }
expect_fatal_end() {
    wait_for_end 10
    [ "$status" -eq 1 ] || fail "$case_name: exit status $status after the message"
    wait_until 5 desktop_restored || fail "$case_name: the desktop was not restored"
}

# A frame of the game, whatever the overlay's colour: a reset cut short by a
# damaged level file leaves the text colour as the menu set it.
game_frame_shows() {
    ! screen_is_white && [ "$(pixels count 0 0 0)" -lt $(( screen_width * screen_height * 9 / 10 )) ]
}
# The menu written over whatever the screen showed: the red item without
# the white screen.
menu_over_old_screen() { ! screen_is_white && [ "$(pixels count 255 0 0)" -gt 200 ]; }

# From the menu: a round ended at once by Escape, the highscore screen when
# the table can be read, back to the menu and out.
play_round_and_exit() {
    press Return
    wait_until 30 game_frame_shows || fail "$case_name: the game did not start"
    press Escape
    wait_until 10 screen_is_white || fail "$case_name: the round did not end"
    # No table when the highscore file can be neither read nor made.
    if wait_until 3 highscore_shows; then press Escape; fi
    wait_until 10 menu_shows || fail "$case_name: no menu after the round"
    exit_from_menu
    wait_for_end 10
    [ "$status" -eq 0 ] || fail "$case_name: exit status $status"
}

valid_highscore_file() {
    local file=$1/Data/Highscore.dat entry length
    [ "$(stat -c %s "$file")" -eq 160 ] || fail "$case_name: Highscore.dat has $(stat -c %s "$file") bytes"
    for entry in 0 1 2 3 4; do
        length=$(od -A n -t d2 -j $(( 32 * entry )) -N 2 --endian=little "$file" | tr -d ' ')
        [ "$length" -ge 0 ] && [ "$length" -le 14 ] || fail "$case_name: entry $entry has a name of $length bytes"
    done
}

cases_run=0
# run_case NAME OUTCOME DAMAGE...: DAMAGE is a command run in the copy.
run_case() {
    case_name=$1
    local outcome=$2
    shift 2
    local game="$work/game"
    copy_game "$game"
    printf '%s\r\n"%s"\r\n' -1 Ann >"$game/Data/Setting.dat"
    (cd "$game" && "$@")
    cases_run=$(( cases_run + 1 ))
    echo "-- $case_name: $outcome"

    launch "$game"
    if [ "$outcome" = settings ]; then
        # The name box shows whatever the damaged file held, which may be
        # far longer than a typed name: clear it all, then type.
        xdotool mousemove $(( X + 256 + 78 )) $(( Y + 328 + 10 )) click 1
        xdotool key End
        xdotool key --repeat "$(stat -c %s "$game/Data/Setting.dat")" --delay 2 BackSpace
        enter_name Ann
    else
        xdotool mousemove $(( X + 84 + 80 )) $(( Y + 412 + 26 )) click 1
    fi
    case $outcome in
        sound)
            expect_box "$sound_box" "$SOUND_MESSAGE"
            expect_fatal_end
            return ;;
        notice)
            expect_box "$notice_box" "$WRITE_PROTECTED_NOTICE" ;;
        background)
            wait_until 20 menu_over_old_screen || fail "$case_name: no menu over the old screen"
            screenshot "damaged_$case_name"
            exit_from_menu
            wait_for_end 10
            [ "$status" -eq 0 ] || fail "$case_name: exit status $status"
            return ;;
    esac
    wait_until 20 menu_shows || fail "$case_name: the menu did not show"
    case $outcome in
        objects|coordinates)
            press Return
            if [ "$outcome" = objects ]; then
                expect_box "$objects_box" "$OBJECTS_MESSAGE"
            else
                expect_box "$coordinates_box" "$COORDINATES_MESSAGE"
            fi
            expect_fatal_end ;;
        game|settings)
            play_round_and_exit
            valid_highscore_file "$game"
            [ "$(sed -n 2p "$game/Data/Setting.dat" | tr -d '\r')" = '"Ann"' ] \
                || fail "$case_name: Setting.dat holds $(od -c "$game/Data/Setting.dat" | head -3)" ;;
        notice)
            play_round_and_exit
            [ ! -e "$game/Data/Highscore.dat" ] || fail "$case_name: a highscore file appeared in the protected folder" ;;
    esac
}

desktop=$(pixels checksum)
reference_signature objects_box error "$OBJECTS_MESSAGE"
reference_signature coordinates_box error "$COORDINATES_MESSAGE"
reference_signature sound_box error "$SOUND_MESSAGE"
reference_signature notice_box information "$WRITE_PROTECTED_NOTICE"
[ "$objects_box" != "$coordinates_box" ] || fail "the two loading messages look alike"

# What each file's loss does when a game starts. The held weapon needs its
# light for the muzzle flash, and the decal pool its shape and material:
# those fail with the 3d-coordinates message; the decal reads no light or
# texture list, and its bitmap is optional.
outcome_of() {
    case $1 in
        Objects/Weapon.obj | Objects/Weapon.lig | Objects/Blood.obj | Materials/Global.mat) echo coordinates ;;
        Objects/Blood.lig | Textures/Blood.lst | Textures/Blood.bmp | Data/*.dat) echo game ;;
        Sounds/*.wav) echo sound ;;
        Data/Background.bmp) echo background ;;
        *) echo objects ;;
    esac
}

# Every file once, missing or cut short, taking the kinds of damage in turn;
# the unit tests go through every file at every kind of cut.
damage_kinds=(missing zero half last)
damage() {
    local file=$1 kind=$2
    local name="${kind}_${file//\//_}"
    if [ "$kind" = missing ]; then
        run_case "$name" "$(outcome_of "$file")" rm "$file"
    else
        run_case "$name" "$(outcome_of "$file")" cut_file "$file" "$kind"
    fi
}

echo "== Meshes, lights, texture lists, materials and level data, missing or cut short"
cd "$game_source"
text_files=(Objects/*.obj Objects/*.lig Textures/*.lst Materials/*.mat Data/Startup.dat Data/Size.dat Data/Collission.dat)
bitmaps=(Textures/*.bmp Data/Background.bmp)
cd - >/dev/null
index=0
for file in "${text_files[@]}"; do
    damage "$file" "${damage_kinds[$(( index % 4 ))]}"
    index=$(( index + 1 ))
done

echo "== Bitmaps missing or cut in half"
index=0
for file in "${bitmaps[@]}"; do
    damage "$file" "${damage_kinds[$(( index % 2 * 2 ))]}"
    index=$(( index + 1 ))
done
damage Data/Background.bmp half

echo "== Wave files missing"
damage Sounds/Shoot.wav missing
damage Sounds/Walk.wav missing

echo "== Damaged settings and highscores"
write_random() { random_bytes "$2" "$3" >"$1"; }
run_case random_Setting.dat settings write_random Data/Setting.dat 300 7
run_case random_Highscore.dat game write_random Data/Highscore.dat 160 11
run_case random_long_Highscore.dat game write_random Data/Highscore.dat 400 13
run_case cut_Highscore.dat game eval 'printf "\003\000Bob" >Data/Highscore.dat'

echo "== Write-protected Data folder"
if [ "$(id -u)" -eq 0 ]; then
    # Root writes everywhere: play as an unprivileged user instead.
    chmod -R a+rX "$work"
    launch() {
        start_program setpriv --reuid=nobody --regid=nogroup --clear-groups "$1/tarvex"
        wait_for_start_window
    }
fi
protect() { chmod -R a+rX . && chmod a-w Data; }
run_case write_protected_Data notice protect

echo "Damaged files: $cases_run cases passed."
