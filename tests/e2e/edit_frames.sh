#!/usr/bin/env bash
# The authoring mode's overlay is on the screen only: frames written with
# --frames-to are the same with --edit as without it, pixel for pixel, while
# the window itself shows the readout at the top left and the timeline strip,
# with its red playhead, along the bottom. The window is tall enough for the
# strip to go below the picture, which it does not while frames are written.
set -u
source "$(dirname "$0")/lib.bash"
demo="$1"
require_display
tmp=$(mktemp -d)
trap 'kill -KILL "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
pid=0

"$demo" --batch --size 800x820 --fixed-step 40 --end =400 --frames-to "$tmp/plain" 2>/dev/null ||
  { echo "FAIL: the plain run failed"; exit 1; }
count=$(ls "$tmp/plain" | wc -l)

"$demo" --edit --size 800x820 --fixed-step 40 --end =400 --frames-to "$tmp/edit" 2>"$tmp/stderr" &
pid=$!
has_frames() { [ "$(ls "$tmp/edit" 2>/dev/null | wc -l)" -ge $((count + 2)) ]; }
wait_until has_frames || { echo "FAIL: the edit run wrote too few frames"; exit 1; }
window=$(find_demo_window "$pid")
[ -n "$window" ] || { echo "FAIL: no window"; exit 1; }
import -window "$window" "$tmp/screen.png" 2>/dev/null
kill -KILL "$pid"
wait "$pid" 2>/dev/null

for frame in $(ls "$tmp/plain"); do
  cmp -s "$tmp/plain/$frame" "$tmp/edit/$frame" || { echo "FAIL: $frame differs"; exit 1; }
done
# The screen shows the readout's white text at the top left (the timeline's
# first 400 ms are dark there).
band=$(convert "$tmp/screen.png" -crop 200x20+4+4 -colorspace Gray -format '%[fx:int(maxima*255)]' info:)
[ "$band" -gt 100 ] || { echo "FAIL: no readout on the screen ($band)"; exit 1; }
red=$(convert "$tmp/screen.png" -gravity South -crop 800x200+0+0 +repage \
  -fx 'r>0.8&&g<0.45&&b<0.45?1:0' -format '%[fx:int(mean*w*h+0.5)]' info:)
[ "$red" -gt 20 ] || { echo "FAIL: no playhead on the screen ($red)"; exit 1; }
echo "ok: $count frames identical, readout and strip on the screen"
