#!/usr/bin/env bash
# --frames-to writes every presented frame as an 800x600 RGB PNG, the
# loading screen's 202 frames first: black, then the picture centred. A run
# that starts later writes its timeline's frames only.
set -u
source "$(dirname "$0")/lib.bash"
demo="$1"
require_display
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$demo" --batch --fixed-step 5000 --frames-to "$tmp/frames" 2>"$tmp/stderr"
expect_clean_exit $? "$tmp/stderr"
count=$(ls "$tmp/frames" | wc -l)
# 202 loading frames, then one frame per 5 s step until the end at bar 76 (145.92 s).
[ "$count" -eq $((202 + 30)) ] || { echo "FAIL: $count frames"; exit 1; }
[ -f "$tmp/frames/000001.png" ] && [ -f "$tmp/frames/000232.png" ] || { echo "FAIL: names"; exit 1; }
info=$(identify -format '%w %h %[channels]' "$tmp/frames/000101.png")
case "$info" in "800 600 srgb"*) ;; *) echo "FAIL: $info"; exit 1 ;; esac
mean() { convert "$1" -crop "$2" -colorspace Gray -format '%[fx:int(mean*255)]' info:; }
[ "$(mean "$tmp/frames/000001.png" 800x600+0+0)" -eq 0 ] || { echo "FAIL: first frame not black"; exit 1; }
centre=$(mean "$tmp/frames/000101.png" 100x40+350+280)
corner=$(mean "$tmp/frames/000101.png" 100x80+0+0)
[ "$centre" -gt 20 ] && [ "$corner" -eq 0 ] || { echo "FAIL: centre $centre corner $corner"; exit 1; }
# The loading picture (1024x512 at half size: 512x256 of 640x480) spans
# x 80..720 and y 140..460 of the window; the band just above it is black.
[ "$(mean "$tmp/frames/000101.png" 600x10+100+125)" -eq 0 ] || { echo "FAIL: picture too tall"; exit 1; }

# From bar 40 (76.8 s) in 5 s steps: frames at 76.8, 81.8, ... 141.8 s, and
# the one past the end that ends the run; the first already shows bar 40.
"$demo" --batch --fixed-step 5000 --start '#40' --frames-to "$tmp/later" 2>"$tmp/stderr"
expect_clean_exit $? "$tmp/stderr"
later=$(ls "$tmp/later" | wc -l)
[ "$later" -eq 15 ] || { echo "FAIL: $later frames from bar 40"; exit 1; }
[ "$(mean "$tmp/later/000001.png" 800x600+0+0)" -gt 5 ] || { echo "FAIL: the first frame from bar 40 is dark"; exit 1; }

# Off-screen, the loading screen's frames are written as in a window (a
# headless run draws that screen only when its frames are kept).
"$demo" --headless --size 160x120 --fixed-step 5000 --end =10000 --frames-to "$tmp/off" 2>"$tmp/stderr"
expect_clean_exit $? "$tmp/stderr"
off=$(ls "$tmp/off" | wc -l)
[ "$off" -eq $((202 + 2)) ] || { echo "FAIL: $off frames off-screen"; exit 1; }
# A second run into a folder that holds frames replaces them all, and says
# so: no old frame is left among the new ones.
"$demo" --batch --fixed-step 5000 --start '#40' --end '#44' --frames-to "$tmp/later" 2>"$tmp/stderr" ||
  { cat "$tmp/stderr"; echo "FAIL: the second run into a folder"; exit 1; }
again=$(ls "$tmp/later" | wc -l)
[ "$again" -eq 2 ] || { echo "FAIL: $again frames after the second run, not 2"; exit 1; }
grep -q "held 15 frames of an earlier run" "$tmp/stderr" || { cat "$tmp/stderr"; echo "FAIL: not said"; exit 1; }

# Off-screen without --fixed-step, frames step at 60 a second (two beats,
# 960 ms: 59 frames): two runs write the same frames.
for run in one two; do
  "$demo" --headless --size 160x120 --start '#20' --end '#20.2' --frames-to "$tmp/$run" 2>"$tmp/stderr"
  expect_clean_exit $? "$tmp/stderr"
done
[ "$(ls "$tmp/one" | wc -l)" -eq 59 ] || { echo "FAIL: $(ls "$tmp/one" | wc -l) frames at 60 a second"; exit 1; }
diff -r "$tmp/one" "$tmp/two" >/dev/null || { echo "FAIL: two headless runs wrote different frames"; exit 1; }
echo "ok: $count frames, $later from bar 40, $off off-screen, $again after a second run"
