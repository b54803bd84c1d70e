#!/bin/sh
# Checks taking back a hit on a virtual screen with the pack's first stage: a hit that sends a
# diamond off its place, then Ctrl+Z, must bring back the board as it stood before the hit and
# the move counter of the stage's start, with no banner.
# Usage: scripts/check-takeback.sh [BUILD_DIR]    (BUILD_DIR defaults to ./build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# shellcheck source=lib/xsession.sh
. "$root/scripts/lib/xsession.sh"

[ -x "$build/quandor" ] || fail "no program $build/quandor: build it first"

# crop SHOT PLACE OUT: the rectangle PLACE ("X Y W H" on the client area) of a shot.
crop() {
    # shellcheck disable=SC2046,SC2086 # crop_window gives several words, PLACE four
    convert "$1" $(crop_window "$1" $2) "$3"
}
differing() {
    compare -metric AE "$1" "$2" /dev/null 2>&1 || :
}

start_xsession
read_layout "$build/quandor"
board="$board_x $board_y $board_w $board_h"
count="$move_count_x $move_count_y $move_count_w $move_count_h"
start_quandor "$build/quandor"
press ctrl+s
wait_for_board "$session_dir/start.png"
crop "$session_dir/start.png" "$count" "$session_dir/count-start.png"

# The first stage: the player right of a lone diamond on row 3. Up, Left, Left and Down take him
# above it, facing it; Space sends it down to the bottom row, a move that ends nothing.
press Up Left Left Down
sleep 0.3
shoot "$session_dir/before.png"
crop "$session_dir/before.png" "$board" "$session_dir/board-before.png"
press space
sleep 0.5
shoot "$session_dir/hit.png"
crop "$session_dir/hit.png" "$board" "$session_dir/board-hit.png"
crop "$session_dir/hit.png" "$count" "$session_dir/count-hit.png"
[ "$(differing "$session_dir/board-before.png" "$session_dir/board-hit.png")" != 0 ] ||
    fail "the hit did not change the board"
[ "$(differing "$session_dir/count-start.png" "$session_dir/count-hit.png")" != 0 ] ||
    fail "the hit was not counted"

press ctrl+z
sleep 0.3
shoot "$session_dir/taken-back.png"
crop "$session_dir/taken-back.png" "$board" "$session_dir/board-taken-back.png"
crop "$session_dir/taken-back.png" "$count" "$session_dir/count-taken-back.png"
[ "$(banner_pixels "$session_dir/taken-back.png")" -eq 0 ] || fail "a banner showed for Ctrl+Z"
[ "$(differing "$session_dir/board-before.png" "$session_dir/board-taken-back.png")" = 0 ] ||
    fail "Ctrl+Z did not bring back the board as it stood before the hit"
[ "$(differing "$session_dir/count-start.png" "$session_dir/count-taken-back.png")" = 0 ] ||
    fail "Ctrl+Z did not bring back the move counter of the start"
echo "PASS: Ctrl+Z takes back the hit: the board and the move counter are as before it"
