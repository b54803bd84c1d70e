#!/bin/sh
# Screenshots of the real window on a virtual screen, to look at: the idle game window
# (idle.png), a board holding every sprite (board.png) and the same on a 5 x 8 stage
# (small.png), all in OUT_DIR.
# Usage: scripts/screenshot-board.sh [BUILD_DIR [OUT_DIR]]   (defaults: ./build and .)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(cd "${2:-.}" && pwd)
# shellcheck source=lib/xsession.sh
. "$root/scripts/lib/xsession.sh"

[ -x "$build/quandor" ] || fail "no program $build/quandor: build it first"
[ -x "$build/tools/demo_board" ] || fail "no program $build/tools/demo_board: build it first"

# screen SHOT PROGRAM [ARG...]: starts the program, waits for its window and takes the whole
# screen.
screen() {
    shot=$1
    shift
    start_quandor "$@"
    sleep 0.5 # let the first paint finish
    import -window root "$shot"
    stop_quandor
    echo "wrote $shot"
}

start_xsession
screen "$out/idle.png" "$build/quandor"
screen "$out/board.png" "$build/tools/demo_board"
screen "$out/small.png" "$build/tools/demo_board" 5 8
