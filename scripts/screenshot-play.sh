#!/bin/sh
# Takes docs/screenshot.png, the picture in the README: the built program playing stage 1 of
# the stage pack beside it, on a virtual screen.
# Usage: scripts/screenshot-play.sh [BUILD_DIR]    (BUILD_DIR defaults to ./build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# shellcheck source=lib/xsession.sh
. "$root/scripts/lib/xsession.sh"

[ -x "$build/quandor" ] || fail "no program $build/quandor: build it first"
[ -f "$build/quandor.sdt" ] || fail "no stage pack $build/quandor.sdt: build it first"

start_xsession
read_layout "$build/quandor"
start_quandor "$build/quandor"
press ctrl+s
wait_for_board "$session_dir/board.png"
mkdir -p "$root/docs"
convert "$session_dir/board.png" -strip "$root/docs/screenshot.png"
echo "wrote docs/screenshot.png"
