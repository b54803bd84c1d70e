#!/bin/sh
# Checks the stage editor of the built program on a virtual screen, the way a user works it:
# blocks and diamonds placed with mouse clicks (one of them a quick double click), the player
# moved with the arrow keys, the limits set with the up-down arrows; the stage, which no play
# clears within its limit, saved after Save's warning through the save dialog by typing a path,
# its bytes checked; the editor emptied, the file opened again from the name the open dialog
# proposes, and test-played: a hit moves a block, and giving up shows the stage as saved again. The screenshots stay in SHOTS_DIR when one is given.
# Usage: scripts/check-editor.sh [BUILD_DIR] [SHOTS_DIR]    (BUILD_DIR defaults to ./build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# shellcheck source=lib/xsession.sh
. "$root/scripts/lib/xsession.sh"

[ -x "$build/quandor" ] || fail "no program $build/quandor: build it first"

start_xsession
read_layout "$build/quandor"
shots=${2:-$session_dir}
mkdir -p "$shots"
start_quandor "$build/quandor"
shoot "$shots/idle.png"
menu=$(menu_height "$shots/idle.png")

# ---- Helpers on client coordinates (below the menu bar)

click_at() { # X Y [BUTTON] [REPEAT] [DELAY_MS]
    xdotool mousemove --window "$quandor_window" "$1" $(($2 + menu)) \
        click --repeat "${4:-1}" --delay "${5:-0}" "${3:-1}"
}

# The board's cell area starts inside the panel's 2-pixel border.
click_cell() { # COLUMN ROW [BUTTON] [REPEAT] [DELAY_MS]
    click_at "$(cell_x "$1")" "$(cell_y "$2")" "${3:-1}" "${4:-1}" "${5:-0}"
}

# The up arrows of the two up-down controls of the score panel, the upper halves of the controls.
# Slower than a double click, so that every click is one step.
click_time_up() {
    click_at $((time_updown_x + time_updown_w / 2)) $((time_updown_y + time_updown_h / 4)) \
        1 "$1" 500
}
click_moves_up() {
    click_at $((move_updown_x + move_updown_w / 2)) $((move_updown_y + move_updown_h / 4)) \
        1 "$1" 500
}

# menu_item LETTER: the item of the file menu with that access key.
menu_item() {
    press alt+f
    sleep 0.3
    xdotool key "$1"
    sleep 0.3
}

# aqua_pixels SHOT GEOMETRY: how many pixels of that part of the shot are aqua, or nearly (the
# letters are smoothed).
aqua_pixels() {
    convert "$1" -crop "$2" +repage -fuzz 30% -fill black +opaque aqua -fill white -opaque aqua \
        -format '%[fx:round(mean*w*h)]' info:
}

# differing SHOT SHOT GEOMETRY: how many pixels of that part of the two shots differ.
differing() {
    compare -metric AE "$1[$3]" "$2[$3]" null: 2>&1 || true
}
board_area="${board_w}x$board_h+$board_x+$((menu + board_y))"
score_area="${score_w}x$score_h+$score_x+$((menu + score_y))"

# answer_file_dialog TITLE [PATH]: types PATH into the dialog's name box (or keeps the name it
# proposes) and accepts.
answer_file_dialog() {
    dialog=$(window_named "$1")
    [ -n "$dialog" ] || fail "no dialog \"$1\""
    xdotool windowfocus --sync "$dialog"
    if [ -n "${2:-}" ]; then
        xdotool key ctrl+a
        xdotool type --delay 20 "$2"
        sleep 0.5
    fi
    xdotool key Return
    sleep 0.5
    [ -z "$(window_named_now "$1")" ] || fail "dialog \"$1\" did not take the name"
}

window_named_now() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

no_message_box() {
    for caption in 警告 エラー; do
        [ -z "$(window_named_now "^$caption\$")" ] || fail "a \"$caption\" box showed: $1"
    done
}

# ---- Build the stage

menu_item e
shoot "$shots/editor.png"
[ "$(cell_mean "$shots/editor.png" 0 0)" != 0 ] || fail "the editor shows no player"
# "制限時間" and "制限手数" beside the up-down controls, each at X, Y, W x H.
caption_shown() { # X Y W H
    [ "$(aqua_pixels "$shots/editor.png" "$3x$4+$1+$((menu + $2))")" -gt 20 ]
}
caption_shown "$time_caption_x" "$time_caption_y" "$time_caption_w" "$time_caption_h" ||
    fail "the editor shows no time limit caption"
caption_shown "$move_caption_x" "$move_caption_y" "$move_caption_w" "$move_caption_h" ||
    fail "the editor shows no move limit caption"

click_cell 2 3           # block
click_cell 0 6           # block
click_cell 5 5 3         # right button: diamond
click_cell 6 5 1 2 80    # a quick double click steps twice: diamond
click_cell 9 8 1 2 600   # two slow clicks: diamond
click_cell 12 12 1 3 600 # three clicks: empty again
press Right Right Down   # the player to column 2, row 1
click_time_up 10
click_moves_up 3
sleep 0.3
shoot "$shots/built.png"

# ---- Save it, and check the bytes

saved="$session_dir/built.sdt"
menu_item s
# No play clears the stage as built within its 3 moves: Save warns, and the stage is saved anyway
# with the warning's other button (Tab from 戻る, which has the focus).
warning=$(window_named '^警告$')
[ -n "$warning" ] || fail "Save did not warn of a stage no play clears within its limit"
xdotool windowfocus --sync "$warning" key Tab space
sleep 0.5
no_message_box "saving the stage as built"
answer_file_dialog 'ｽﾃｰｼﾞﾃﾞｰﾀを保存' "$saved"
[ -f "$saved" ] || fail "nothing saved at $saved"

# 16 rows, 20 columns, player at row 1, column 2, move limit 3, time limit 10, then the cells two
# bits each from the top bits: row 3 column 2 block (byte 23), row 5 columns 5 and 6 diamonds
# (byte 34), row 6 column 0 block (byte 38), row 8 column 9 diamond (byte 50).
python3 - "$session_dir/expected.sdt" <<'EOF'
import sys
record = bytearray(256)
record[0:8] = bytes([16, 20, 1, 2, 0, 3, 0, 10])
record[23] = 0x04
record[34] = 0x28
record[38] = 0x40
record[50] = 0x20
open(sys.argv[1], "wb").write(record)
EOF
cmp "$saved" "$session_dir/expected.sdt" ||
    fail "saved bytes differ: $(od -An -tx1 -v "$saved" | head -n 4)"

# ---- Empty the editor, open the file again and test-play it

menu_item e
menu_item e
shoot "$shots/emptied.png"
[ "$(differing "$shots/built.png" "$shots/emptied.png" "$board_area")" != 0 ] ||
    fail "switching the editor off and on kept the stage"

menu_item o
answer_file_dialog 'ｽﾃｰｼﾞﾃﾞｰﾀを開く' # proposes the file just saved
no_message_box "opening $saved"
shoot "$shots/reopened.png"
for area in "$board_area" "$score_area"; do
    [ "$(differing "$shots/built.png" "$shots/reopened.png" "$area")" = 0 ] ||
        fail "the opened stage does not look as built ($area)"
done

press ctrl+s
wait_for_board "$shots/playing.png"
no_message_box "starting the test play"
press Down space # one step down, then hit the block below: it flies to the bottom row
sleep 0.5
shoot "$shots/hit.png"
[ "$(cell_mean "$shots/hit.png" 2 3)" = 0 ] || fail "the hit block is still in its cell"
[ "$(cell_mean "$shots/hit.png" 2 15)" != 0 ] || fail "the hit block did not land on row 16"

press ctrl+g
sleep 1.5
shoot "$shots/given-up.png"
[ "$(differing "$shots/reopened.png" "$shots/given-up.png" "$board_area")" = 0 ] ||
    fail "after the test play the editor does not show the stage as saved"

echo "check-editor: stage built, saved ($(wc -c <"$saved") bytes as expected), opened and test-played"
