#!/bin/bash
# Checks the one-copy rule of quandor on a virtual X server (Xvfb, xdotool, ImageMagick):
#  1. a second start opens no window, ends at once with exit code 0, and raises the running
#     copy's window above another one (the X server keeps the keyboard focus where it is when
#     no window manager runs, so the focus is not checked);
#  2. with a window manager present (twm), a second start restores the running copy from
#     minimised; skipped without one;
#  3. a copy killed with SIGKILL leaves a lock that does not block the next start;
#  4. of copies started together, exactly one runs;
#  5. a second start with a stage file, named relative to its own folder, hands the file to the
#     running copy, whose next Start plays it.
# Usage: scripts/check-single-instance.sh [path/to/quandor]
set -euo pipefail

program=$(realpath "${1:-build/quandor}")
[[ -x $program ]] || { echo "no program at $program" >&2; exit 2; }

# shellcheck source=lib/xsession.sh
. "$(dirname "$0")/lib/xsession.sh"

read_layout "$program"
pids=()
start_xsession
runtime=$session_dir # the user's runtime folder, where the lock and the socket live
export QT_QPA_PLATFORM=xcb
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    stop_xsession
}
trap cleanup EXIT

failures=0
check() { # check DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}

windows() { xdotool search --onlyvisible --name '^Quandor$' 2>/dev/null || true; }
window_count() { windows | grep -c . || true; }
# Waits up to 10 s until exactly n windows of quandor are shown.
wait_for_windows() {
    for _ in $(seq 100); do [[ $(window_count) == "$1" ]] && return 0; sleep 0.1; done
    return 1
}
# Waits up to 5 s until the command succeeds.
eventually() {
    for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done
    return 1
}
start_first() {
    "$program" >/dev/null 2>&1 &
    first=$!
    pids+=("$first")
    wait_for_windows 1
    window=$(windows)
}
# Runs a second copy; sets second_rc and second_ms.
start_second() {
    local begin
    begin=$(date +%s%N)
    set +e
    timeout 10 "$program" >/dev/null 2>&1
    second_rc=$?
    set -e
    second_ms=$((($(date +%s%N) - begin) / 1000000))
}
pixel() { # pixel X Y: the screen's colour there, as "r,g,b"
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | sed -n '2s/^[^(]*(\([0-9,]*\)).*/\1/p'
}
# spot_on_board COLUMN ROW: the middle of that board cell on the screen, as $spot_x and $spot_y,
# from the geometry of $window that xdotool gave; the menu bar lies above the client area.
spot_on_board() {
    spot_x=$((X + $(cell_x "$1"))) spot_y=$((Y + HEIGHT - client_h + $(cell_y "$2")))
}
spot_pixel_is() { [[ $(pixel "$spot_x" "$spot_y") == "$1" ]]; }

# ---- 1. The second start brings the running copy to the front.
start_first
eval "$(xdotool getwindowgeometry --shell "$window")"
spot_on_board 4 3 # on the black board
# Another client's window covers the board.
display -size 200x200 -geometry "+$((spot_x - 50))+$((spot_y - 50))" -title cover xc:white &
pids+=($!)
cover_shown() { xdotool search --onlyvisible --name '^cover$' >/dev/null 2>&1; }
eventually cover_shown
check "the other window covers the board" eventually spot_pixel_is "255,255,255"

start_second
check "the second copy exits with 0 (got $second_rc)" test "$second_rc" -eq 0
check "the second copy ends at once (${second_ms} ms)" test "$second_ms" -lt 3000
check "one window of quandor" test "$(window_count)" -eq 1
check "the first copy still runs" kill -0 "$first"
check "the running copy's window is raised" eventually spot_pixel_is "0,0,0"

# ---- 2. Restored from minimised, where a window manager can minimise it.
if command -v twm >/dev/null; then
    twm >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    is_iconic() { xprop -id "$window" WM_STATE | grep -q 'window state: Iconic'; }
    is_normal() { xprop -id "$window" WM_STATE | grep -q 'window state: Normal'; }
    xdotool windowminimize --sync "$window" || true
    check "the window manager minimised the window" eventually is_iconic
    start_second
    check "the second copy exits with 0 (got $second_rc)" test "$second_rc" -eq 0
    check "the minimised window is restored" eventually is_normal
    check "one window of quandor" test "$(window_count)" -eq 1
else
    echo "skip restoring from minimised: no window manager (twm) installed"
fi

# ---- 3. A killed copy leaves a lock that does not block.
kill -KILL "$first"
wait "$first" 2>/dev/null || true
check "the killed copy left its lock behind" test -e "$runtime/Quandor.lock"
check "no window of quandor after the kill" wait_for_windows 0
start_first
check "a new start after the kill shows its window" test "$(window_count)" -eq 1
start_second
check "and a second start again exits with 0" test "$second_rc" -eq 0
check "one window of quandor" test "$(window_count)" -eq 1
kill "$first"
wait "$first" 2>/dev/null || true
wait_for_windows 0

# ---- 4. Copies started together: one runs, the others end with 0.
together=()
for _ in 1 2 3; do
    "$program" >/dev/null 2>&1 &
    together+=($!)
    pids+=($!)
done
wait_for_windows 1 || true
sleep 1
check "of three copies started together one window shows" test "$(window_count)" -eq 1
running=0
for pid in "${together[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
        running=$((running + 1))
    else
        set +e
        wait "$pid"
        rc=$?
        set -e
        check "a copy that did not run exited with 0 (got $rc)" test "$rc" -eq 0
    fi
done
check "one of them still runs ($running)" test "$running" -eq 1

# ---- 5. A second start with a stage file hands it to the running copy.
window=$(windows)
eval "$(xdotool getwindowgeometry --shell "$window")"
# The middle of the cell in column 5, row 4: empty in the pack's first stage, a grey block in the
# handed one, which is all grey blocks but for the player in the top-left corner.
spot_on_board 4 3
own=$runtime/own
mkdir "$own"
{
    echo 'stage "Grey" moves 9 time 99'
    echo '@###################'
    for _ in $(seq 15); do echo '####################'; done
} >"$own/own.stages"
"$(dirname "$program")/quandor-stages" build "$own/own.stages" "$own/own.sdt" >/dev/null
begin=$(date +%s%N)
set +e
(cd "$own" && timeout 10 "$program" own.sdt >/dev/null 2>&1)
second_rc=$?
set -e
second_ms=$((($(date +%s%N) - begin) / 1000000))
check "the second copy with a file exits with 0 (got $second_rc)" test "$second_rc" -eq 0
check "and ends at once (${second_ms} ms)" test "$second_ms" -lt 3000
check "one window of quandor" test "$(window_count)" -eq 1
board_not_black() { ! spot_pixel_is "0,0,0"; }
xdotool windowfocus --sync "$window" key ctrl+s
check "Start in the running copy plays the handed stage file" eventually board_not_black

echo "$failures failure(s)"
[[ $failures -eq 0 ]]
