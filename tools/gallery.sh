#!/usr/bin/env bash
# Writes the gallery of docs/PRESENTATION.md: one frame of each section of
# the presentation, drawn off-screen by build/demo (--start a little before
# the moment, frames at 16 ms, the last one kept) and scaled to 400 by 300
# JPEG in docs/gallery/.
#   tools/gallery.sh            (after tools/setup.sh has built the program)
set -euo pipefail
cd "$(dirname "$0")/.."
demo="${DEMO:-build/demo}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p docs/gallery
# name  moment   (one per section of data/music/nightdrive.txt; in a section
# with a title, a moment that shows it)
while read -r name moment; do
  "$demo" --headless --fixed-step 16 --start "$moment" --end "$moment.1" --frames-to "$tmp/$name"
  last=$(ls "$tmp/$name" | tail -n 1)
  convert "$tmp/$name/$last" -resize 400x300 -quality 85 "docs/gallery/$name.jpg"
  echo "docs/gallery/$name.jpg: $moment"
done <<'MOMENTS'
1-intro #2
2-build #9
3-main #22
4-break #34.2
5-main2 #49
6-finale #56.2
7-ending #74.2
MOMENTS
