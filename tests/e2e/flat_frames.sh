#!/usr/bin/env bash
# tools/flat-frames.py on a video whose flat frames are known, 25 frames a
# second (40 ms each), lossless:
#      0 to 1000 ms   plain grey 0.5          flat
#   1000 to 2000 ms   a busy test picture      not flat
#   2000 to 2400 ms   plain grey 0.7          flat
#   2400 to 3000 ms   black                   not flat (the night's ground)
#   3000 to 4000 ms   white                   not flat (its negative's)
# the same frames as a folder of PNG files from a later start, and with a
# script whose only pulse for the molecule is at 2000 ms. Needs ffmpeg.
set -u
demo="$1"
command -v ffmpeg >/dev/null 2>&1 || { echo "ffmpeg missing"; exit 77; }
command -v python3 >/dev/null 2>&1 || { echo "python3 missing"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

size=160x120
ffmpeg -v error -nostdin \
  -f lavfi -i "color=c=0x808080:s=$size:r=25:d=1" -f lavfi -i "testsrc2=s=$size:r=25:d=1" \
  -f lavfi -i "color=c=0xb3b3b3:s=$size:r=25:d=0.4" -f lavfi -i "color=c=black:s=$size:r=25:d=0.6" \
  -f lavfi -i "color=c=white:s=$size:r=25:d=1" \
  -filter_complex '[0:v][1:v][2:v][3:v][4:v]concat=n=5:v=1[v]' -map '[v]' -c:v ffv1 -pix_fmt bgr0 "$tmp/known.mkv" ||
  fail "ffmpeg could not make the fixture"
mkdir "$tmp/frames"
ffmpeg -v error -nostdin -i "$tmp/known.mkv" "$tmp/frames/%06d.png" || fail "no frame files"
printf '%s\n' '=2000 Trig scene.2.bool.2' 'End =4000' >"$tmp/script.txt"

# name | arguments | lines the output must hold
cases=(
  "video|$tmp/known.mkv|      0 ms    25 frames   1000 ms  up to 100% of the picture at luma 0.50
   2000 ms    10 frames    400 ms  up to 100% of the picture at luma 0.70
frames: 100 ($tmp/known.mkv, 25 a second)
flat frames: 35, in 2 episodes
longest: 1000 ms from 0 ms"
  "frame files from a later start|--start 1000 --step 40 $tmp/frames|   1000 ms    25 frames   1000 ms  up to 100% of the picture at luma 0.50
   3000 ms    10 frames    400 ms  up to 100% of the picture at luma 0.70
flat frames: 35, in 2 episodes"
  "with the script's pulses|--script $tmp/script.txt $tmp/known.mkv|      0 ms    25 frames   1000 ms  up to 100% of the picture at luma 0.50  before any pulse
   2000 ms    10 frames    400 ms  up to 100% of the picture at luma 0.70  0 ms after a pulse"
  "summary only|--summary $tmp/known.mkv|flat frames: 35, in 2 episodes"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name args _ <<<"${entry%%$'\n'*}"
  lines="${entry#*|*|}"
  # shellcheck disable=SC2086 # the arguments are words without spaces
  tools/flat-frames.py --demo "$demo" $args >"$tmp/out" 2>"$tmp/err" || { cat "$tmp/err"; fail "$name: status $?"; }
  while IFS= read -r line; do
    grep -qxF -- "$line" "$tmp/out" || { cat "$tmp/out"; fail "$name: no line '$line'"; }
  done <<<"$lines"
done
[ "$(tools/flat-frames.py --summary "$tmp/known.mkv" | grep -c ' ms  ')" = 0 ] ||
  fail "--summary lists the episodes"

printf 'not a video' >"$tmp/text.mkv"
tools/flat-frames.py "$tmp/text.mkv" >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" = 2 ] || fail "a file that is not a video: status $status, not 2"
grep -q "^flat-frames: $tmp/text.mkv" "$tmp/err" || { cat "$tmp/err"; fail "a file that is not a video: no message"; }
echo "ok"
