#!/bin/sh
# Checks watching the solution on a virtual screen with the pack's first stage: after Give up,
# ﾍﾙﾌﾟ(H) › 解答を見る(W) plays the solver's solution on the board from the stage's start, its
# diamonds apart at first and in a line of three at the end, then leaves the window at rest.
# Usage: scripts/check-watch.sh [BUILD_DIR]    (BUILD_DIR defaults to ./build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# shellcheck source=lib/xsession.sh
. "$root/scripts/lib/xsession.sh"

[ -x "$build/quandor" ] || fail "no program $build/quandor: build it first"

# diamond_cells SHOT: the board cells, "COLUMN,ROW" a line, that are mostly diamond blue.
diamond_cells() {
    cols=$((board_w / cell_size))
    rows=$((board_h / cell_size))
    # shellcheck disable=SC2046 # crop_window gives several words
    convert "$1" $(crop_window "$1" "$board_x" "$board_y" "$board_w" "$board_h") \
        -scale "${cols}x$rows!" -depth 8 txt:- |
        awk -F'[,:() ]+' '/^[0-9]/ { if ($5 > $3 + 30 && $5 > $4 + 30) print $1 "," $2 }'
}

# lined_up: true when the three cells on standard input, in the order diamond_cells gives them
# (row by row), lie side by side in one row or one column.
lined_up() {
    awk -F, '{ x[NR] = $1; y[NR] = $2 }
        END {
            if (NR != 3) exit 1
            if (y[1] == y[3] && x[2] == x[1] + 1 && x[3] == x[2] + 1) exit 0
            if (x[1] == x[3] && x[2] == x[1] && y[2] == y[1] + 1 && y[3] == y[2] + 1) exit 0
            exit 1
        }'
}

start_xsession
read_layout "$build/quandor"
start_quandor "$build/quandor"
press ctrl+s
wait_for_board "$session_dir/start.png"
diamond_cells "$session_dir/start.png" >"$session_dir/start-diamonds"
[ "$(wc -l <"$session_dir/start-diamonds")" -eq 3 ] || fail "stage 1 does not show three diamonds"
lined_up <"$session_dir/start-diamonds" && fail "stage 1 starts with its diamonds in a line"

give_up

# The help menu by its access key, then the item by its own.
press alt+h
sleep 0.3
press w
# The replay: the board of the stage's start, then each key; the last shot with the player on the
# board is the end of the solution, before the window comes to rest.
shown=0
for shot in $(seq 60); do
    shoot "$session_dir/watch-$shot.png"
    if [ "$(player_pixels "$session_dir/watch-$shot.png")" -gt 0 ]; then
        shown=$shot
    elif [ "$shown" -gt 0 ]; then
        break
    fi
    sleep 0.1
done
[ "$shown" -gt 0 ] || fail "no solution came into view"
[ "$(board_mean "$session_dir/watch-$shot.png")" = 0 ] ||
    fail "the window did not come to rest after the solution"
diamond_cells "$session_dir/watch-$shown.png" >"$session_dir/end-diamonds"
lined_up <"$session_dir/end-diamonds" ||
    fail "the solution did not end with three diamonds in a line:" \
        "$(tr '\n' ' ' <"$session_dir/end-diamonds")"
press ctrl+s
wait_for_board "$session_dir/started-again.png"
echo "PASS: the solution of stage 1 was played to its end after Give up, and Start works again"
