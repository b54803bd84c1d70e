#!/bin/sh
# Checks the program as users get it, on a virtual screen:
#  1. installed into a temporary prefix (cmake --install), started as `quandor` from that PATH;
#  2. packed as a .deb with cpack, installed with apt-get, started as `quandor` from the PATH
#     (/usr/games in a build made by scripts/check-package.sh) and from its desktop entry, as a
#     desktop menu starts it; `man quandor` must show its man page.
# Each time the idle window must come up, F1 must find the help beside the program, and Start
# must play stage 1 of the installed stage pack. The package is removed again afterwards unless
# --keep is given. Needs root for apt-get.
# Usage: scripts/check-install.sh [--keep] [BUILD_DIR]    (BUILD_DIR defaults to ./build)
set -eu
keep=no
if [ "${1:-}" = --keep ]; then
    keep=yes
    shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# shellcheck source=lib/xsession.sh
. "$root/scripts/lib/xsession.sh"

icon_sizes="16 24 32 48 64 128 256"
# The install folders below the prefix, as the build was configured.
install_dir() {
    sed -n "s/^CMAKE_INSTALL_$1:PATH=//p" "$build/CMakeCache.txt"
}
bindir=$(install_dir BINDIR)
libexecdir=$(install_dir LIBEXECDIR)

# check_tree PREFIX PROGRAM_DIR: the installed files.
check_tree() {
    [ -x "$2/quandor" ] || fail "no program in $2"
    [ -L "$1/$bindir/quandor" ] || fail "$1/$bindir/quandor is not a link"
    case $(readlink "$1/$bindir/quandor") in
    /*) fail "$1/$bindir/quandor links to an absolute path" ;;
    esac
    [ "$(readlink -f "$1/$bindir/quandor")" = "$(readlink -f "$2/quandor")" ] ||
        fail "$1/$bindir/quandor does not lead to $2/quandor"
    [ -x "$1/$bindir/quandor-stages" ] || fail "no quandor-stages in $1/$bindir"
    [ -f "$2/help/index.html" ] || fail "no help in $2/help"
    [ -f "$2/help/images/player-down.png" ] || fail "no help pictures in $2/help/images"
    for page in quandor quandor-stages; do
        [ -f "$1/share/man/man6/$page.6.gz" ] || fail "no man page for $page"
    done
    [ -f "$1/share/applications/quandor.desktop" ] || fail "no desktop entry"
    [ -f "$1/share/mime/packages/quandor.xml" ] || fail "no MIME type for stage files"
    [ -n "$(find "$1/share/metainfo" -name '*.metainfo.xml')" ] || fail "no AppStream metainfo"
    [ -f "$1/share/doc/quandor/copyright" ] || fail "no copyright file"
    for size in $icon_sizes; do
        [ "$(identify -format %wx%h "$1/share/icons/hicolor/${size}x$size/apps/quandor.png")" = "${size}x$size" ] ||
            fail "no ${size}x$size icon"
    done
    [ -f "$2/quandor.sdt" ] || fail "no stage pack in $2"
    [ -f "$2/quandor.hints" ] || fail "no hint file in $2"
}

# player_cell SHOT: the column and row of the cell where the player's red shows.
player_cell() {
    box=$(convert "$1" -crop "${board_w}x$board_h+$board_x+$(($(menu_height "$1") + board_y))" +repage \
        -fill black +opaque red -format '%@' info:)
    x=${box#*+}
    echo "$((${x%+*} / 24)) $((${box##*+} / 24))"
}

# start_cell PACK: the column and row where stage 1 of the stage pack starts the player.
start_cell() {
    "$build/quandor-stages" dump "$1" |
        awk 'NR == 1 { print substr($0, 7, 2) + 0, substr($0, 5, 2) + 0 }'
}

# check_run PROGRAM_DIR: `quandor` from the PATH shows the idle window, plays stage 1 of the
# stage pack in PROGRAM_DIR and shows its help.
check_run() {
    read_layout quandor
    start_quandor quandor
    shoot "$session_dir/idle.png"
    [ "$(board_mean "$session_dir/idle.png")" = 0 ] || fail "the idle board is not empty"
    press ctrl+s
    wait_for_board "$session_dir/stage1.png"
    [ -z "$(timeout 1 xdotool search --onlyvisible --name '^エラー$' 2>/dev/null)" ] ||
        fail "Start showed an error"
    [ "$(player_cell "$session_dir/stage1.png")" = "$(start_cell "$1/quandor.sdt")" ] ||
        fail "the player is not where stage 1 of $1/quandor.sdt starts it"
    # Last, as the help window may cover the main window.
    press F1
    [ -n "$(window_named '^Quandor ヘルプ - 目次$')" ] || fail "F1 did not show the help's contents"
    stop_quandor
}

# check_menu_start: the installed desktop entry starts the game, as a desktop menu does.
check_menu_start() {
    gio launch /usr/share/applications/quandor.desktop
    quandor_window=$(window_named '^Quandor$')
    [ -n "$quandor_window" ] || fail "the desktop entry started no Quandor window"
    quandor_pid=$(xdotool getwindowpid "$quandor_window")
    # Not a child of this shell, so wait cannot tell when it has ended.
    kill "$quandor_pid"
    for _ in $(seq 50); do
        kill -0 "$quandor_pid" 2>/dev/null || break
        sleep 0.1
    done
    quandor_pid=
}

start_xsession

echo "== cmake --install into a temporary prefix"
prefix=$session_dir/prefix
cmake --install "$build" --prefix "$prefix" >"$session_dir/install.log"
check_tree "$prefix" "$prefix/$libexecdir/quandor"
(
    PATH=$prefix/$bindir:$PATH
    check_run "$prefix/$libexecdir/quandor"
)
echo "ok: the installed tree runs"

echo "== cpack, apt-get install"
(cd "$build" && cpack -G DEB >"$session_dir/cpack.log") || fail "cpack failed: $(cat "$session_dir/cpack.log")"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
package=$build/quandor_${version}_$(dpkg --print-architecture).deb
[ -f "$package" ] || fail "no package $package"
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for needed in fonts-ipafont-gothic libqt6widgets6 libqt6gui6; do
    case $depends in
    *"$needed"*) ;;
    *) fail "the package does not depend on $needed" ;;
    esac
done
case $(dpkg-deb -f "$package" Recommends) in
*qt6-translations-l10n*) ;;
*) fail "the package does not recommend qt6-translations-l10n" ;;
esac
apt-get install -y "$package" >"$session_dir/apt.log" 2>&1 || fail "apt-get install failed: $(tail -n 5 "$session_dir/apt.log")"
# A user's PATH has /usr/games, root's has not.
PATH=$PATH:/usr/$bindir
[ "$(command -v quandor)" = "/usr/$bindir/quandor" ] || fail "quandor is not /usr/$bindir/quandor"
program_dir=$(dirname "$(readlink -f "/usr/$bindir/quandor")")
check_tree /usr "$program_dir"
check_run "$program_dir"
check_menu_start
[ "$(man -w quandor)" = /usr/share/man/man6/quandor.6.gz ] || fail "man quandor finds no page"
man quandor | grep -q '^NAME' || fail "man quandor shows no page"
echo "ok: the package runs"
if [ "$keep" = no ]; then
    apt-get remove -y quandor >/dev/null 2>&1
fi
echo "all install checks passed"
