#!/bin/sh
# Plays the first stages of the built stage pack in the real program on a virtual screen, key for
# key as the solver found them: each stage must be cleared with its moves to spare, and its solution
# list, copied with Enter, must hold the solver's own lines. The screenshots of every stage's start
# stay in SHOTS_DIR when one is given.
# Usage: scripts/check-pack-play.sh [BUILD_DIR] [STAGES] [SHOTS_DIR]
#        (BUILD_DIR defaults to ./build, STAGES to 5)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
count=${2:-5}
# shellcheck source=lib/xsession.sh
. "$root/scripts/lib/xsession.sh"

need_pack_build

start_xsession
read_layout "$build/quandor"
shots=${3:-$session_dir}
mkdir -p "$shots"

start_quandor "$build/quandor"
press ctrl+s

for stage in $(seq "$count"); do
    wait_for_board "$shots/stage-$stage.png"
    play_solution "$stage"
    copy_solution_list "$stage"
    diff "$session_dir/expected" "$session_dir/copied" >&2 ||
        fail "stage $stage: the solution list differs from the solver's hits"
    xdotool key Escape
    window_gone '^解答リスト$' || fail "stage $stage: Esc did not close the solution list"
    # The clear banner, then the next stage's start banner.
    sleep 2
    echo "stage $stage: cleared in $(wc -l <"$session_dir/expected") moves"
done
echo "first $count stages played: OK"
