#!/bin/sh
# Checks Retry on a virtual screen with the pack's first stage: a diamond is sent off its place,
# then Ctrl+R during the play, and again after Give up, must blank the board for the start banner
# and bring back the board of the stage's start, with no question for the stage number.
# Usage: scripts/check-retry.sh [BUILD_DIR]    (BUILD_DIR defaults to ./build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# shellcheck source=lib/xsession.sh
. "$root/scripts/lib/xsession.sh"

[ -x "$build/quandor" ] || fail "no program $build/quandor: build it first"

board() {
    convert "$1" -crop "${board_w}x$board_h+$board_x+$(($(menu_height "$1") + board_y))" +repage "$2"
}
differing() {
    compare -metric AE "$1" "$2" /dev/null 2>&1 || :
}

# wait_for_blank SHOT: until the board goes blank, as it does behind the banners of every start
# of a stage.
wait_for_blank() {
    for _ in $(seq 40); do
        shoot "$1"
        [ "$(player_pixels "$1")" -eq 0 ] && return 0
        sleep 0.05
    done
    fail "the board did not go blank for a start after Ctrl+R"
}

# The first stage: the player right of a lone diamond on row 3. Up, Left, Left and Down take him
# above it, facing it; Space sends it down to the bottom row, a move that ends nothing.
spoil() {
    press Up Left Left Down space
    sleep 0.5
    shoot "$session_dir/spoiled.png"
    board "$session_dir/spoiled.png" "$session_dir/board-spoiled.png"
    [ "$(differing "$session_dir/board-start.png" "$session_dir/board-spoiled.png")" != 0 ] ||
        fail "the hit did not change the board"
}

# retried NAME: after Ctrl+R, the blank board of the start banner, then the board of the stage's
# start.
retried() {
    press ctrl+r
    wait_for_blank "$session_dir/blank-$1.png"
    wait_for_board "$session_dir/$1.png"
    [ -z "$(xdotool search --onlyvisible --name 'ステージの選択' 2>/dev/null)" ] ||
        fail "$1: Retry asked for the stage number"
    board "$session_dir/$1.png" "$session_dir/board-$1.png"
    [ "$(differing "$session_dir/board-start.png" "$session_dir/board-$1.png")" = 0 ] ||
        fail "$1: Retry did not bring back the board of the stage's start"
}

start_xsession
read_layout "$build/quandor"
start_quandor "$build/quandor"
press ctrl+s
wait_for_board "$session_dir/start.png"
board "$session_dir/start.png" "$session_dir/board-start.png"

spoil
retried during-play
echo "Retry during a play: the stage's start is back"

spoil
give_up
retried after-give-up
echo "PASS: Retry after Give up starts the stage that ended again"
