#!/bin/sh
# Makes the committed PNG pictures from the sprite sheet: the application icon (the player's
# front view) at the usual icon-theme sizes, and the cell pictures shown by the help pages.
# Scaling is nearest-neighbour so that the pixel art stays sharp; the icon's black surroundings
# become transparent (the black pupils, enclosed by the eyes, stay). Needs ImageMagick's convert.
# Run it again after changing src/window/pictures/sprites.xpm, and commit what it writes.
set -eu
cd "$(dirname "$0")/.."

sheet=src/window/pictures/sprites.xpm
png="-strip -define png:exclude-chunks=date,time"

# crop X Y OUT [OPTIONS...]: the 24 x 24 cell at X,Y of the sprite sheet, then OPTIONS.
crop() {
    x=$1 y=$2 out=$3
    shift 3
    # shellcheck disable=SC2086 # $png holds several options
    convert "$sheet" -crop "24x24+$x+$y" +repage "$@" $png "PNG32:$out"
}

for size in 16 24 32 48 64 128 256; do
    dir=data/icons/hicolor/${size}x$size/apps
    mkdir -p "$dir"
    # The black above and below the body are two areas, as the body touches both sides.
    crop 0 0 "$dir/quandor.png" -alpha set -fill none \
        -draw 'color 0,0 floodfill' -draw 'color 0,23 floodfill' -sample "${size}x$size"
done

mkdir -p help/images
crop 0 0 help/images/player-down.png
crop 24 0 help/images/player-up.png
crop 48 0 help/images/player-left.png
crop 72 0 help/images/player-right.png
crop 0 24 help/images/block.png
crop 24 24 help/images/diamond.png
# shellcheck disable=SC2086
convert -size 24x24 xc:black $png PNG32:help/images/empty.png
