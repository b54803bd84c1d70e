#!/bin/sh
# Checks the zoom of the real window on a virtual screen, with a stage file given on the command
# line (a 16 x 20 stage holding every picture):
#  1. at 1x the window is 640 x 424; with --zoom 2 it is 1280 x 848, and the board, the title
#     picture and the score picture are exact 2 x 2 copies of the 1x window's pixels (no smoothing)
#     while the texts are drawn anew at the larger size (sharp, not copied pixels);
#  2. 3倍 chosen in the ｹﾞｰﾑ menu's 表示倍率 starts the program again at 3x, still with the given
#     stage file: the board is then an exact 3 x 3 copy;
#  3. a desktop's own scale factor is multiplied: QT_SCALE_FACTOR=1.5 with --zoom 2 gives 3x.
# The shots stay in OUT_DIR when it is given.
# Usage: scripts/check-zoom.sh [BUILD_DIR [OUT_DIR]]    (BUILD_DIR defaults to ./build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# shellcheck source=lib/xsession.sh
. "$root/scripts/lib/xsession.sh"

[ -x "$build/quandor" ] || fail "no program $build/quandor: build it first"
start_xsession 2048x1400 # room for the 3x window, 1920 x 1272
read_layout "$build/quandor"
shots=$session_dir
stage=$session_dir/zoom.sdt
{
    echo 'stage "Every picture" moves 9 time 999'
    echo '####################'
    echo '#..................#'
    echo '#.*..#....#.....*..#'
    for _ in $(seq 10); do echo '#..#....##....#....#'; done
    echo '#...*....@.....#...#'
    echo '#........#.........#'
    echo '####################'
} >"$session_dir/zoom.stages"
"$build/quandor-stages" build "$session_dir/zoom.stages" "$stage" >/dev/null

size_of() {
    identify -format %wx%h "$1"
}

# play_shot SHOT [ARG...]: starts the program with ARG..., starts the stage and takes the
# window with the board shown; the program stays running.
play_shot() {
    shot=$1
    shift
    start_quandor "$build/quandor" "$@"
    press ctrl+s
    wait_for_board "$shot"
}

# differing A B: how many pixels differ between two pictures of one size.
differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || :
}

# copied AREA X Y WIDTH HEIGHT: whether that rectangle of the client area in the zoomed shot
# zoomed.png is the 1x shot's, every pixel a $zoom x $zoom block; AREA names it in a failure.
copied() {
    scale=$((zoom * 100))%
    # shellcheck disable=SC2046
    (zoom=1 && convert "$shots/one.png" $(crop_window "$shots/one.png" "$2" "$3" "$4" "$5") \
        -scale "$scale" "$shots/one-$1.png")
    # shellcheck disable=SC2046
    convert "$shots/zoomed.png" $(crop_window "$shots/zoomed.png" "$2" "$3" "$4" "$5") \
        "$shots/zoomed-$1.png"
    count=$(differing "$shots/one-$1.png" "$shots/zoomed-$1.png")
    [ "$count" = 0 ] || fail "at ${zoom}x the $1 is no copy of the 1x one: $count pixels differ"
}

echo "== 1x"
zoom=1
play_shot "$shots/one.png" "$stage"
[ "$(size_of "$shots/one.png")" = 640x424 ] || fail "the 1x window is $(size_of "$shots/one.png")"
stop_quandor

echo "== --zoom 2"
zoom=2
play_shot "$shots/zoomed.png" --zoom 2 "$stage"
[ "$(size_of "$shots/zoomed.png")" = 1280x848 ] ||
    fail "the --zoom 2 window is $(size_of "$shots/zoomed.png"), not 1280x848"
copied board 2 2 480 384
copied title 491 4 145 26
copied "stage number" 601 41 32 17
cp "$shots/zoomed.png" "$shots/two.png"
# The menu bar's texts: drawn at twice the size, so no copy of the 1x pixels.
convert "$shots/one.png" -crop 640x18+0+0 +repage -scale 200% "$shots/one-menu.png"
convert "$shots/zoomed.png" -crop 1280x36+0+0 +repage "$shots/zoomed-menu.png"
[ "$(differing "$shots/one-menu.png" "$shots/zoomed-menu.png")" != 0 ] ||
    fail "at 2x the menu texts are copied pixels, not drawn anew"
stop_quandor

echo "== 表示倍率 › 3倍 in the ｹﾞｰﾑ menu"
zoom=1
start_quandor "$build/quandor" "$stage"
# The program starts again in the same process, with a new window (which X may give the old id).
restarted_at_3x() {
    for _ in $(seq 50); do
        quandor_window=$(xdotool search --onlyvisible --name '^Quandor$' 2>/dev/null | head -n 1 || :)
        if [ -n "$quandor_window" ] &&
            xdotool getwindowgeometry "$quandor_window" 2>/dev/null | grep -q 'Geometry: 1920x'; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}
# A loaded machine may open a menu after the next key has gone: the menus are walked again, from
# closed, until the choice is made.
restarted=no
for wait in 0.3 1 2; do
    press alt+g
    sleep "$wait"
    press z
    sleep "$wait"
    press 3
    if restarted_at_3x; then
        restarted=yes
        break
    fi
    press Escape Escape Escape
    sleep "$wait"
done
[ "$restarted" = yes ] || fail "choosing 3倍 did not start the program again at 3x"
kill -0 "$quandor_pid" || fail "the program did not start again in its own process"
xdotool windowfocus --sync "$quandor_window"
zoom=3
press ctrl+s
wait_for_board "$shots/zoomed.png"
[ "$(size_of "$shots/zoomed.png")" = 1920x1272 ] ||
    fail "after 3倍 the window is $(size_of "$shots/zoomed.png"), not 1920x1272"
copied "board after the restart" 2 2 480 384
cp "$shots/zoomed.png" "$shots/three.png"
stop_quandor

echo "== a desktop scale factor of 1.5 with --zoom 2"
start_quandor env QT_SCALE_FACTOR=1.5 "$build/quandor" --zoom 2
shoot "$shots/desktop.png"
[ "$(size_of "$shots/desktop.png")" = 1920x1272 ] ||
    fail "QT_SCALE_FACTOR=1.5 with --zoom 2 gives $(size_of "$shots/desktop.png"), not 1920x1272"
stop_quandor

if [ -n "${2:-}" ]; then
    cp "$shots/one.png" "$shots/two.png" "$shots/three.png" "$2/"
fi
echo "the zoom check passed"
