#!/bin/sh
# Checks the hint on a virtual screen with the pack's first stage: ﾍﾙﾌﾟ › ﾋﾝﾄ opens the box
# captioned ヒント, and its button 次の一手 (Alt+N) a second one with the solver's next hit. The
# stage, then played with the solver's keys, must end with a solution list whose copy holds the
# solver's hits and, last, the line that tells a hint was used.
# Usage: scripts/check-hint.sh [BUILD_DIR]    (BUILD_DIR defaults to ./build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# shellcheck source=lib/xsession.sh
. "$root/scripts/lib/xsession.sh"

need_pack_build

start_xsession
read_layout "$build/quandor"
start_quandor "$build/quandor"
press ctrl+s
wait_for_board "$session_dir/start.png"

press alt+h
sleep 0.3
xdotool key i
first=$(window_named '^ヒント$')
[ -n "$first" ] || fail "no box captioned ヒント from ﾍﾙﾌﾟ › ﾋﾝﾄ"
xdotool windowfocus --sync "$first" key alt+n
second=
for _ in $(seq 40); do
    second=$(xdotool search --onlyvisible --name '^ヒント$' 2>/dev/null | grep -vx "$first" |
        head -n 1) || :
    [ -n "$second" ] && break
    sleep 0.25
done
[ -n "$second" ] || fail "no second box with the next hit after 次の一手"
xdotool windowfocus --sync "$second" key Return
window_gone '^ヒント$' || fail "OK did not close the hint box"

play_solution 1
echo '（ヒントを使用）' >>"$session_dir/expected"
copy_solution_list 1
diff "$session_dir/expected" "$session_dir/copied" >&2 ||
    fail "the solution list does not end with the line for a hint used"
xdotool key Escape
echo "check-hint: the next hit shown, and the stage cleared after it says so: OK"
