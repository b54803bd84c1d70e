#!/usr/bin/env bash
# Installs the Debian packages Quandor needs to build, run and test, and any named as arguments;
# does nothing when all are there.
set -euo pipefail

packages=(
  build-essential cmake ccache scdoc
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
  qt6-base-private-dev # a test closes the window the way the window system does
  fonts-ipafont-gothic
  libbenchmark-dev
  xvfb xauth xdotool xclip imagemagick x11-utils
  lintian desktop-file-utils appstream
  libglib2.0-bin man-db
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
