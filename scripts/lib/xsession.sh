# shellcheck shell=sh
# Shared by the scripts that run Quandor on a virtual screen (sourced, not run).
# Needs Xvfb, xdotool and ImageMagick (import, convert).

# start_xsession [WIDTHxHEIGHT]: a virtual screen of its own (1024x768 unless given) and a runtime
# folder of its own: a Quandor already running on this machine for someone else holds the
# single-instance lock in the usual runtime folder, and a new start would only raise that one.
start_xsession() {
    session_dir=$(mktemp -d)
    chmod 700 "$session_dir"
    export XDG_RUNTIME_DIR="$session_dir"
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$session_dir/display" \
        >"$session_dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [ -s "$session_dir/display" ] && break
        sleep 0.1
    done
    [ -s "$session_dir/display" ] || fail "Xvfb did not start"
    DISPLAY=":$(cat "$session_dir/display")"
    export DISPLAY
    quandor_pid=
    trap stop_xsession EXIT
}

stop_xsession() {
    # A process ended by kill leaves wait with status 143; under set -e that would be the
    # script's own exit status.
    [ -n "$quandor_pid" ] && kill "$quandor_pid" 2>/dev/null && { wait "$quandor_pid" 2>/dev/null || :; }
    kill "$xvfb_pid" 2>/dev/null && { wait "$xvfb_pid" 2>/dev/null || :; }
    rm -rf "$session_dir"
    return 0
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# start_quandor COMMAND [ARG...]: starts the program and waits for its idle main window,
# $quandor_window.
start_quandor() {
    QT_QPA_PLATFORM=xcb "$@" >"$session_dir/quandor.log" 2>&1 &
    quandor_pid=$!
    quandor_window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quandor$' | head -n 1)
    [ -n "$quandor_window" ] || fail "no Quandor window from $1 ($(cat "$session_dir/quandor.log"))"
    xdotool windowfocus --sync "$quandor_window"
}

stop_quandor() {
    kill "$quandor_pid" && { wait "$quandor_pid" 2>/dev/null || :; }
    quandor_pid=
}

press() {
    xdotool windowfocus --sync "$quandor_window" key "$@"
}

# window_named PATTERN: the id of a visible window whose title matches, after up to 10 seconds.
window_named() {
    timeout 10 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

# window_gone PATTERN: true once no visible window's title matches, within 5 seconds.
window_gone() {
    for _ in $(seq 20); do
        [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] && return 0
        sleep 0.25
    done
    return 1
}

# read_layout PROGRAM: where the window's parts lie on its client area, asked from the program
# itself: $client_w and $client_h, $cell_size, and the X, Y, W and H of board, score, time_limit,
# move_limit, move_count, time_updown, move_updown, time_caption, move_caption and banner (board_x, ...).
read_layout() {
    layout=$(QT_QPA_PLATFORM=offscreen "$1" --print-layout 2>/dev/null) ||
        fail "$1 does not tell its layout"
    eval "$layout"
}

# cell_x COLUMN, cell_y ROW: the middle of a board cell on the client area.
cell_x() { echo $((board_x + $1 * cell_size + cell_size / 2)); }
cell_y() { echo $((board_y + $1 * cell_size + cell_size / 2)); }

# The main window below its menu bar, its client area as read_layout tells. The places below are
# the window's own pixels; at a zoom, $zoom times as many screen pixels (1 unless set).
shoot() {
    import -window "$quandor_window" "$1"
}

menu_height() {
    echo $(($(identify -format %h "$1") - client_h * ${zoom:-1}))
}

# crop_window SHOT X Y WIDTH HEIGHT: the options of convert that cut that rectangle of the client
# area out of a shot, at the zoom.
crop_window() {
    echo -crop "$(($4 * ${zoom:-1}))x$(($5 * ${zoom:-1}))+$(($2 * ${zoom:-1}))+$(($(menu_height "$1") + $3 * ${zoom:-1}))" +repage
}

# board_mean SHOT: the mean brightness of the board's cells, 0 when all black.
board_mean() {
    # shellcheck disable=SC2046 # crop_window gives several words
    convert "$1" $(crop_window "$1" "$board_x" "$board_y" "$board_w" "$board_h") \
        -colorspace Gray -format '%[fx:mean]' info:
}

# cell_crop SHOT COLUMN ROW: the options of convert that cut that board cell out of a shot.
cell_crop() {
    left=$((board_x + $2 * cell_size))
    top=$(($(menu_height "$1") + board_y + $3 * cell_size))
    echo -crop "${cell_size}x$cell_size+$left+$top" +repage
}

# cell_mean SHOT COLUMN ROW: the brightness of one cell, 0 when it is black.
cell_mean() {
    # shellcheck disable=SC2046 # cell_crop gives several words
    convert "$1" $(cell_crop "$@") \
        -colorspace Gray -format '%[fx:mean]' info:
}

# banner_pixels SHOT: how many pixels of the banner's lime text show at its place of rest.
banner_pixels() {
    # shellcheck disable=SC2046
    convert "$1" $(crop_window "$1" "$banner_x" "$banner_y" "$banner_w" "$banner_h") \
        -fill black +opaque lime -fill white -opaque lime -format '%[fx:round(mean*w*h)]' info:
}

# player_pixels SHOT: how many pixels of the player's red show in the board's cell area.
player_pixels() {
    # shellcheck disable=SC2046
    convert "$1" $(crop_window "$1" "$board_x" "$board_y" "$board_w" "$board_h") \
        -fill black +opaque red -fill white -opaque red -format '%[fx:round(mean*w*h)]' info:
}

# wait_for_board SHOT: after Start, waits until the start banner has gone and the board shows
# with the player on it, leaving its picture in SHOT.
wait_for_board() {
    for _ in $(seq 40); do
        shoot "$1"
        if [ "$(banner_pixels "$1")" -eq 0 ] && [ "$(player_pixels "$1")" -gt 0 ]; then
            return 0
        fi
        sleep 0.25
    done
    fail "no board came into view"
}

# give_up: Ctrl+G, then waits until the board is empty, as the window at rest has it.
give_up() {
    press ctrl+g
    for _ in $(seq 20); do
        shoot "$session_dir/given-up.png"
        [ "$(board_mean "$session_dir/given-up.png")" = 0 ] && return 0
        sleep 0.25
    done
    fail "Give up did not empty the board"
}

# need_pack_build: the program, the tool and the stage pack in $build, and xclip to read copies.
need_pack_build() {
    for file in quandor quandor-stages quandor.sdt; do
        [ -e "$build/$file" ] || fail "no $build/$file: build it first"
    done
    command -v xclip >/dev/null || fail "xclip is missing"
}

# play_solution STAGE: plays that stage of the pack with the solver's keys, leaving the lines of
# its hits in $session_dir/expected.
play_solution() {
    "$build/quandor-stages" solve "$build/quandor.sdt" --stage "$1" >"$session_dir/solution" ||
        fail "stage $1: the solver found no solution"
    # A hit reads "  X=8,Y=3,左のブロックを飛ばす  ↑→↑← Space".
    grep '^  ' "$session_dir/solution" | awk '{print $1}' >"$session_dir/expected"
    keys=$(grep '^  ' "$session_dir/solution" |
        sed 's/^  [^ ]*  //; s/↑/Up /g; s/↓/Down /g; s/←/Left /g; s/→/Right /g; s/Space/space/g')
    # shellcheck disable=SC2086 # one word a key
    press $keys
}

# copy_solution_list STAGE: copies the solution list that shows after the clear (Enter on its
# copy button) into $session_dir/copied.
copy_solution_list() {
    list=$(window_named '^解答リスト$')
    [ -n "$list" ] || fail "stage $1: no solution list after the solver's keys"
    xdotool windowfocus --sync "$list" key Return
    sleep 0.3
    xclip -o -selection clipboard >"$session_dir/copied"
}
