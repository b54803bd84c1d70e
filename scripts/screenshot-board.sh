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

# screen PROGRAM SHOT: starts the program, waits for its window and takes the whole screen.
screen() {
    start_quandor "$1"
    sleep 0.5 # let the first paint finish
    import -window root "$2"
    stop_quandor
    echo "wrote $2"
}

start_xsession
# start_quandor runs a program without arguments.
small="$session_dir/demo-small"
printf '#!/bin/sh\nexec "%s" 5 8\n' "$build/tools/demo_board" >"$small"
chmod +x "$small"

screen "$build/quandor" "$out/idle.png"
screen "$build/tools/demo_board" "$out/board.png"
screen "$small" "$out/small.png"
