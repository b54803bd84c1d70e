#!/bin/sh
# Checks on a virtual screen that a menu gives the keys back to the game: during a play of the
# pack's first stage, the ｹﾞｰﾑ(G) menu is opened with the mouse and closed with Escape; the next
# Down must move the player and Space must open no menu, the menu bar showing no highlighted title.
# Usage: scripts/check-menu-keys.sh [BUILD_DIR]    (BUILD_DIR defaults to ./build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# shellcheck source=lib/xsession.sh
. "$root/scripts/lib/xsession.sh"

[ -x "$build/quandor" ] || fail "no program $build/quandor: build it first"

start_xsession
read_layout "$build/quandor"
start_quandor "$build/quandor"
press ctrl+s
wait_for_board "$session_dir/before.png"

# The title ｹﾞｰﾑ(G) lies second on the menu bar.
xdotool mousemove --window "$quandor_window" 95 9 click 1
sleep 0.5
xdotool key Escape
sleep 0.3
xdotool key Down
sleep 0.3
xdotool key space
sleep 0.3
shoot "$session_dir/after.png"

menu_bar() {
    convert "$1" -crop "640x$(menu_height "$1")+0+0" +repage "$2"
}
board() {
    convert "$1" -crop "${board_w}x$board_h+$board_x+$(($(menu_height "$1") + board_y))" +repage "$2"
}
differing() {
    compare -metric AE "$1" "$2" /dev/null 2>&1 || :
}
board "$session_dir/before.png" "$session_dir/board-before.png"
board "$session_dir/after.png" "$session_dir/board-after.png"
menu_bar "$session_dir/before.png" "$session_dir/menu-before.png"
menu_bar "$session_dir/after.png" "$session_dir/menu-after.png"
[ "$(differing "$session_dir/board-before.png" "$session_dir/board-after.png")" != 0 ] ||
    fail "Down after the menu closed did not move the player"
[ "$(differing "$session_dir/menu-before.png" "$session_dir/menu-after.png")" = 0 ] ||
    fail "the menu bar kept the keys after its menu closed"
echo "PASS: the keys return to the game after a menu closes"
