#!/bin/sh
# Checks the solution list of the built program on a virtual screen, the way a user meets it: a
# small stage of its own is played by keys to a clear with moves to spare, the solution list
# dialog opens with the copy button focused, Enter copies and leaves it open, and the X clipboard
# then holds every hit, one line each, in order. Esc closes the dialog and the play ends with the
# all-clear banner. The screenshots stay in SHOTS_DIR when one is given.
# Usage: scripts/check-solution-copy.sh [BUILD_DIR] [SHOTS_DIR]    (BUILD_DIR defaults to ./build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# shellcheck source=lib/xsession.sh
. "$root/scripts/lib/xsession.sh"

[ -x "$build/quandor" ] || fail "no program $build/quandor: build it first"
command -v xclip >/dev/null || fail "xclip is missing"

start_xsession
shots=${2:-$session_dir}
mkdir -p "$shots"

# ---- The program in a folder of its own, with a stage file of one stage beside it

program="$session_dir/program"
mkdir -p "$program"
cp "$build/quandor" "$program/"
# 7 x 7 cells, the player on row 5, column 3; at most 5 moves and 999 seconds. Four hits from
# where the player stands clear it in three moves: a break below, a block sent flying to the
# left, a diamond on the right that cannot move, and the diamond above sent up into the line.
python3 - "$program/quandor.sdt" <<'PY'
import sys

rows = ["", "...#", "..*.*", "", "...*", "..#.*#", "...#"]
cells = [".#*".index(c) for row in rows for c in row.ljust(7, ".")]
record = bytearray(256)
record[0:8] = bytes([7, 7, 5, 3, 0, 5, 999 >> 8, 999 & 0xFF])
for k, value in enumerate(cells):
    record[8 + k // 4] |= value << (6 - 2 * (k % 4))
with open(sys.argv[1], "wb") as out:
    out.write(record)
PY
expected=$(printf '%s\n' \
    'X=4,Y=6,下のブロックを壊す' \
    'X=4,Y=6,左のブロックを飛ばす' \
    'X=4,Y=6,右のブロックを飛ばす' \
    'X=4,Y=6,上のブロックを飛ばす' | od -An -c)

read_layout "$program/quandor"
start_quandor "$program/quandor"

# ---- Play it

# The board is drawn, the player with it, once the start banner has gone.
press ctrl+s
for _ in $(seq 40); do
    shoot "$shots/stage.png"
    [ "$(cell_mean "$shots/stage.png" 3 5)" != 0 ] && break
    sleep 0.25
done
[ "$(cell_mean "$shots/stage.png" 3 5)" != 0 ] || fail "the stage did not come into view"
press space Left space Right space Up space

dialog=$(window_named '^解答リスト$')
[ -n "$dialog" ] || fail "no solution list after the clearing hit"
xdotool windowfocus --sync "$dialog"
import -window "$dialog" "$shots/dialog.png"

# ---- Enter on the focused copy button copies and keeps the dialog open

xdotool key Return
sleep 0.5
[ -n "$(xdotool search --onlyvisible --name '^解答リスト$' 2>/dev/null)" ] ||
    fail "Enter closed the dialog instead of copying"
copied=$(xclip -o -selection clipboard | od -An -c)
if [ "$copied" != "$expected" ]; then
    printf 'expected:\n%s\ncopied:\n%s\n' "$expected" "$copied" >&2
    fail "the clipboard does not hold the solution"
fi

# ---- Esc closes it, and the play ends

xdotool key Escape
window_gone '^解答リスト$' || fail "Esc did not close the dialog"
sleep 2 # the all-clear banner
shoot "$shots/ended.png"
[ "$(board_mean "$shots/ended.png")" = 0 ] || fail "the board did not return to idle"
echo "solution list copied: OK"
