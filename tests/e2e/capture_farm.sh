#!/usr/bin/env bash
# The capture farm against one capture of the same bars: two segments made
# side by side and joined give the same number of frames, the same length of
# pictures and sound, and the same pictures at the join; a segment that
# fails fails the whole, and leaves no video.
set -u
demo="$1"
export SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
farm="$PWD/tools/capture-farm.sh"

"$demo" --capture "$tmp/single.mp4" --headless --start '#2' --end '#4' >/dev/null 2>"$tmp/err" ||
  { cat "$tmp/err"; fail "the single capture"; }
"$farm" "$tmp/farm.mp4" --jobs 2 --demo "$demo" --headless --start '#2' --end '#4' >/dev/null 2>"$tmp/err" ||
  { cat "$tmp/err"; fail "the farm"; }
streams() { # codec type, duration and packets of each stream
  ffprobe -v error -count_packets -show_entries stream=codec_type,duration,nb_read_packets -of csv=p=0 "$1"
}
[ "$(streams "$tmp/farm.mp4")" = "$(streams "$tmp/single.mp4")" ] ||
  fail "the farm's streams $(streams "$tmp/farm.mp4" | tr '\n' ' ')differ from one capture's $(streams "$tmp/single.mp4" | tr '\n' ' ')"
echo "ok: the same frames and length as one capture: $(streams "$tmp/farm.mp4" | tr '\n' ' ')"

# The frames on each side of the join (bar 3, frame 115 at 60 fps) and the
# last one, against one capture's: the same pictures, as far as the
# encoder's loss lets them be.
for frame in 114 115 229; do
  psnr=$(ffmpeg -nostdin -i "$tmp/farm.mp4" -i "$tmp/single.mp4" -filter_complex \
    "[0:v]select=eq(n\,$frame)[a];[1:v]select=eq(n\,$frame)[b];[a][b]psnr" -f null - 2>&1 |
    sed -n 's/.*PSNR.* average:\([0-9.inf]*\).*/\1/p' | tail -n 1)
  [ "$psnr" = inf ] || awk -v p="$psnr" 'BEGIN { exit !(p >= 35) }' ||
    fail "frame $frame: the farm's is $psnr dB from one capture's"
  echo "ok: frame $frame at $psnr dB"
done

# A segment that cannot be made: the whole fails with its log, no video.
"$farm" "$tmp/broken.mp4" --jobs 2 --demo "$demo" --headless --size 801x600 --start '#2' --end '#4' \
  >/dev/null 2>"$tmp/err"
[ $? = 1 ] && [ ! -e "$tmp/broken.mp4" ] && grep -qF "even" "$tmp/err" ||
  { cat "$tmp/err"; fail "a failed segment"; }
echo "ok: a failed segment fails the whole, and no video is left"
