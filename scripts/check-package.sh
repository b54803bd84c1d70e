#!/bin/sh
# Builds the Debian package as a distribution would take it and checks it:
#  1. a Release build (so with the hardening flags), commands in /usr/games, packed by cpack;
#  2. lintian over the package: no error, warning or info tag, bar the commented overrides in
#     data/quandor.lintian-overrides;
#  3. the desktop entry (desktop-file-validate, not even a hint) and the AppStream metainfo
#     (appstreamcli validate-tree, which also matches it with the desktop entry), as packaged;
#     --no-net, since the screenshot lives on the project's web site;
#  4. the layout the program relies on: /usr/games/quandor leads to the program, and its stage pack,
#     hint file and help are found beside it; the stage files' MIME type is installed.
# The package stays in BUILD_DIR. Needs no root; scripts/check-install.sh BUILD_DIR installs it.
# Usage: scripts/check-package.sh [BUILD_DIR]    (BUILD_DIR defaults to ./build/package)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/package}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "== Release build in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_INSTALL_BINDIR=games >/dev/null
cmake --build "$build" -j"$(nproc)"

echo "== cpack"
(cd "$build" && cpack -G DEB) || fail "cpack failed"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
package=$build/quandor_${version}_$(dpkg --print-architecture).deb
[ -f "$package" ] || fail "no package $package"

echo "== lintian"
lintian --display-info --pedantic --fail-on error,warning,info "$package" ||
    fail "lintian found problems in $package"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"

echo "== desktop-file-validate"
desktop=$unpacked/usr/share/applications/quandor.desktop
if ! messages=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$messages" ]; then
    fail "desktop-file-validate: $messages"
fi

echo "== appstreamcli validate-tree"
appstreamcli validate-tree --no-net --pedantic "$unpacked" || fail "appstreamcli found problems"

echo "== layout"
program_dir=$unpacked/usr/libexec/quandor
[ "$(readlink -f "$unpacked/usr/games/quandor")" = "$program_dir/quandor" ] ||
    fail "/usr/games/quandor does not lead to /usr/libexec/quandor/quandor"
[ -f "$program_dir/quandor.sdt" ] || fail "no stage pack beside the program"
[ -f "$program_dir/quandor.hints" ] || fail "no hint file beside the program"
[ -f "$unpacked/usr/share/mime/packages/quandor.xml" ] || fail "no MIME type for stage files"
[ -f "$program_dir/help/index.html" ] || fail "no help beside the program"
echo "all package checks passed: $package"
