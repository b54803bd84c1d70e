#!/bin/sh
# Checks the stage designer's tools on a virtual screen, the way a designer works them: the stage
# made 7 x 7 through its size dialog, the player walked to his start, blocks and diamonds clicked
# into place, both limits typed after a double click on their figures; then ｽﾃｰｼﾞの検証 searches
# it, its box is answered, and the solution list that follows is copied: the clipboard must hold
# the fewest hits, as quandor-stages solve finds them for the same stage. The screenshots stay in
# SHOTS_DIR when one is given.
# Usage: scripts/check-designer.sh [BUILD_DIR] [SHOTS_DIR]    (BUILD_DIR defaults to ./build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# shellcheck source=lib/xsession.sh
. "$root/scripts/lib/xsession.sh"

[ -x "$build/quandor" ] || fail "no program $build/quandor: build it first"
[ -x "$build/quandor-stages" ] || fail "no tool $build/quandor-stages: build it first"
command -v xclip >/dev/null || fail "xclip is missing"

start_xsession
read_layout "$build/quandor"
shots=${2:-$session_dir}
mkdir -p "$shots"

# ---- The stage, and its fewest hits as the command-line tool finds them

# 7 x 7, the player on row 7, column 4; limits 6 moves and 60 seconds. The diamond below the gap
# overshoots it, a block fills the cell it passed, and it comes back: four moves, two to spare.
python3 - "$session_dir/expected.sdt" <<'PY'
import sys

rows = ["", "...#", "", "..*.*", "..#..#", "...*", ""]
cells = [".#*".index(c) for row in rows for c in row.ljust(7, ".")]
record = bytearray(256)
record[0:8] = bytes([7, 7, 6, 3, 0, 6, 0, 60])
for k, value in enumerate(cells):
    record[8 + k // 4] |= value << (6 - 2 * (k % 4))
with open(sys.argv[1], "wb") as out:
    out.write(record)
PY
"$build/quandor-stages" solve "$session_dir/expected.sdt" >"$session_dir/solve.txt" ||
    fail "quandor-stages cannot solve the stage: $(cat "$session_dir/solve.txt")"
expected=$(sed -n 's/^  \(X=[^ ]*\)  .*$/\1/p' "$session_dir/solve.txt" | od -An -c)
[ "$(sed -n '/^  X=/p' "$session_dir/solve.txt" | wc -l)" -eq 4 ] ||
    fail "the stage is not solved in four moves: $(cat "$session_dir/solve.txt")"

start_quandor "$build/quandor"
shoot "$shots/idle.png"
menu=$(menu_height "$shots/idle.png")

# ---- Helpers on client coordinates (below the menu bar)

click_at() { # X Y [BUTTON] [REPEAT]
    xdotool mousemove --window "$quandor_window" "$1" $(($2 + menu)) \
        click --repeat "${4:-1}" --delay 60 "${3:-1}"
}

click_cell() { # COLUMN ROW
    click_at "$(cell_x "$1")" "$(cell_y "$2")" 1 "${3:-1}"
    sleep 0.6 # no double click with the next
}

menu_item() { # LETTER of the file menu
    press alt+f
    sleep 0.3
    xdotool key "$1"
    sleep 0.5
}

# answer_dialog TITLE KEYS...: focuses the dialog and types into it.
answer_dialog() {
    dialog=$(window_named "$1")
    [ -n "$dialog" ] || fail "no dialog \"$1\""
    shift
    xdotool windowfocus --sync "$dialog"
    for keys in "$@"; do
        case $keys in
        type:*) xdotool type --delay 50 "${keys#type:}" ;;
        *) xdotool key "$keys" ;;
        esac
        sleep 0.2
    done
    sleep 0.5
}

# A double click in the middle of a limit's figure, whose top-left corner is at X, Y.
type_limit() { # X Y TITLE VALUE
    click_at $(($1 + time_limit_w / 2)) $(($2 + time_limit_h / 2)) 1 2
    answer_dialog "$3" ctrl+a "type:$4" Return
}

# ---- Build the stage

menu_item e
menu_item z
answer_dialog 'ｽﾃｰｼﾞの大きさ' ctrl+a type:7 Tab ctrl+a type:7 Return
press Down Down Down Down Down Down Right Right Right # the player to column 4, row 7
for cell in "3 1" "2 4" "5 4"; do
    # shellcheck disable=SC2086
    click_cell $cell # block
done
for cell in "2 3" "4 3" "3 5"; do
    # shellcheck disable=SC2086
    click_cell $cell 2 # two clicks: diamond
done
type_limit "$time_limit_x" "$time_limit_y" '制限時間' 60
type_limit "$move_limit_x" "$move_limit_y" '制限手数' 6
shoot "$shots/built.png"
for caption in 警告 エラー; do
    [ -z "$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null)" ] ||
        fail "a \"$caption\" box showed while building the stage"
done

# ---- Check it: the box, then the solution list

menu_item v
sleep 1 # the search takes no time, too little for its progress dialog to show
box=$(window_named '^ステージの検証$')
[ -n "$box" ] || fail "no box captioned ステージの検証 after the check"
import -window "$box" "$shots/result.png"
xdotool windowfocus --sync "$box" key Return

list=$(window_named '^解答リスト$')
[ -n "$list" ] || fail "no solution list after the check"
xdotool windowfocus --sync "$list"
import -window "$list" "$shots/list.png"
xdotool key Return # the copy button has the focus
sleep 0.5
copied=$(xclip -o -selection clipboard | od -An -c)
if [ "$copied" != "$expected" ]; then
    printf 'expected:\n%s\ncopied:\n%s\n' "$expected" "$copied" >&2
    fail "the clipboard does not hold the fewest hits"
fi
xdotool key Escape
window_gone '^解答リスト$' || fail "Esc did not close the solution list"
echo "check-designer: a 7 x 7 stage built, checked, and its four fewest hits copied: OK"
