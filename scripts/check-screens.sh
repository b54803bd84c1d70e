#!/bin/sh
# Runs every check of the built program on a virtual screen, one after another: the pack's stages
# played with the solver's keys, the solution list copied, the editor, the designer's check, the
# menus and the keys, Retry, taking back a hit, the hint, watching the solution, the random
# stages and the editor's generator, single instance, and the zoom. Stops at the first that fails.
# Usage: scripts/check-screens.sh [BUILD_DIR]    (BUILD_DIR defaults to ./build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
stages=$("$build/quandor-stages" dump "$build/quandor.sdt" | wc -l)
sh "$root/scripts/check-pack-play.sh" "$build" "$stages"
sh "$root/scripts/check-solution-copy.sh" "$build"
sh "$root/scripts/check-editor.sh" "$build"
sh "$root/scripts/check-designer.sh" "$build"
sh "$root/scripts/check-menu-keys.sh" "$build"
sh "$root/scripts/check-retry.sh" "$build"
sh "$root/scripts/check-takeback.sh" "$build"
sh "$root/scripts/check-hint.sh" "$build"
sh "$root/scripts/check-watch.sh" "$build"
sh "$root/scripts/check-random.sh" "$build"
bash "$root/scripts/check-single-instance.sh" "$build/quandor"
sh "$root/scripts/check-zoom.sh" "$build"
echo "every screen check passed"
