#!/bin/sh
# Checks the stages the generator makes, on a virtual screen: ｹﾞｰﾑ(G) › ﾗﾝﾀﾞﾑｽﾃｰｼﾞ(N)... at each of
# its three levels starts a stage (the board comes into view after the start banner, with the
# level's move limit) that Give up ends; and in the editor, ﾌｧｲﾙ(F) › ｽﾃｰｼﾞの自動生成(G)... fills
# the empty board with the stage it makes, which one 元に戻す (Ctrl+Z) takes back.
# Usage: scripts/check-random.sh [BUILD_DIR]    (BUILD_DIR defaults to ./build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# shellcheck source=lib/xsession.sh
. "$root/scripts/lib/xsession.sh"

[ -x "$build/quandor" ] || fail "no program $build/quandor: build it first"

# open_dialog MENU LETTER TITLE: the item with that access key of the menu opened with alt+MENU,
# and the id of the dialog it opens, $dialog. A loaded machine may open a menu after the next key
# has gone: the menu is opened again, from closed, until the dialog shows.
open_dialog() {
    for wait in 0.3 1 2; do
        press "alt+$1"
        sleep "$wait"
        xdotool key "$2"
        dialog=$(timeout 5 xdotool search --sync --onlyvisible --name "^$3\$" 2>/dev/null |
            head -n 1) || :
        [ -n "$dialog" ] && return 0
        press Escape Escape
        sleep "$wait"
    done
    fail "no $3 dialog from the menu"
}

# cells_shown SHOT ROWS COLUMNS: how many cells of a board that size are not black (each cell
# scaled to one pixel, its mean).
cells_shown() {
    # shellcheck disable=SC2046 # crop_window gives several words
    convert "$1" $(crop_window "$1" "$board_x" "$board_y" $(($3 * cell_size)) $(($2 * cell_size))) \
        -scale "$3x$2!" -colorspace Gray -threshold 0 -format '%[fx:round(mean*w*h)]' info:
}

# wait_for_black SHOT: until the board is all black, as after Give up.
wait_for_black() {
    for _ in $(seq 20); do
        shoot "$1"
        [ "$(board_mean "$1")" = 0 ] && return 0
        sleep 0.25
    done
    fail "Give up did not empty the board"
}

start_xsession
read_layout "$build/quandor"
start_quandor "$build/quandor"

# ---- A random stage of each level, started and given up
limits=
for level in やさしい ふつう むずかしい; do
    open_dialog g n ﾗﾝﾀﾞﾑｽﾃｰｼﾞ
    # The list opens at ふつう.
    case $level in
    やさしい) xdotool windowfocus --sync "$dialog" key Up ;;
    むずかしい) xdotool windowfocus --sync "$dialog" key Down ;;
    esac
    xdotool windowfocus --sync "$dialog" key Return
    wait_for_board "$session_dir/$level.png"
    # shellcheck disable=SC2046 # crop_window gives several words
    limit=$(convert "$session_dir/$level.png" \
        $(crop_window "$session_dir/$level.png" "$move_limit_x" "$move_limit_y" "$move_limit_w" \
            "$move_limit_h") -format '%#' info:)
    case " $limits " in
    *" $limit "*) fail "$level: the move limit shows as for another level" ;;
    esac
    limits="$limits $limit"
    press ctrl+g
    wait_for_black "$session_dir/$level-given-up.png"
    echo "$level: a random stage started and was given up"
done

# ---- The editor's generator
for wait in 0.3 1 2; do
    press alt+f
    sleep "$wait"
    xdotool key e
    sleep 0.5
    shoot "$session_dir/editor.png"
    [ "$(cells_shown "$session_dir/editor.png" 16 20)" -eq 1 ] && break
    press Escape Escape
    sleep "$wait"
done
[ "$(cells_shown "$session_dir/editor.png" 16 20)" -eq 1 ] ||
    fail "the editor did not come on with its empty board"
open_dialog f g ｽﾃｰｼﾞの自動生成
# As asked by default: 10 x 12 cells, 20 grey blocks, three diamonds and the player.
xdotool windowfocus --sync "$dialog" key Return
window_gone '^ｽﾃｰｼﾞの自動生成$' || fail "the generator did not finish"
sleep 0.5
shoot "$session_dir/generated.png"
shown=$(cells_shown "$session_dir/generated.png" 10 12)
[ "$shown" -eq 24 ] || fail "the generated stage shows $shown cells, not 24"
press ctrl+z
sleep 0.5
shoot "$session_dir/undone.png"
[ "$(cells_shown "$session_dir/undone.png" 16 20)" -eq 1 ] || fail "元に戻す did not take the stage back"
echo "PASS: random stages of each level start and end; the editor's generator fills the board"
