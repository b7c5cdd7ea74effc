#!/usr/bin/env bash
# Any size: the 4:3 picture fitted into the frame, centred, with black bars
# (pillarbox at 16:9, letterbox at 5:4), the same picture as at 800 by 600
# with more pixels; full screen at the display's own size; videos at 1080p
# and 4K with the level their size needs.
set -u
demo="$1"
. "$(dirname "$0")/lib.bash"
require_display
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A project that opens on the post pass over the road (the copy of the
# lower-left square, the trail, the grain): the presentation's script with
# its first frames given to those scenes.
mkdir -p "$tmp/proj/data"
for entry in "$PWD"/data/*; do ln -s "$entry" "$tmp/proj/data/"; done
rm "$tmp/proj/data/script.txt"
{
  cat data/script.txt
  printf '%s\n' '=0 Set scene.0.RUN' '=0 Set scene.0.lng.0 512' '=0 Set scene.1.RUN' \
    '=0 Set scene.1.dbl.0 1' '=0 Set scene.5.RUN' '=0 Set scene.5.lng.0 1' '=0 Set scene.5.dbl.0 0.5' \
    'End =100'
} >"$tmp/proj/data/script.txt"

# The last frame of its first tenth of a second.
frame_at() { # size, folder
  env -u DISPLAY "$demo" --headless --size "$1" --fixed-step 16 --start =0 --end =100 \
    --frames-to "$tmp/$2" "$tmp/proj" >/dev/null 2>"$tmp/err" || { cat "$tmp/err"; fail "$1: status $?"; }
  [ ! -s "$tmp/err" ] || { cat "$tmp/err"; fail "$1: something said"; }
  echo "$tmp/$2/$(ls "$tmp/$2" | tail -n 1)"
}
brightest() { convert "$1" -crop "$2" +repage -format "%[fx:maxima]" info:; }
difference() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
below() { awk -v d="$1" -v m="$2" 'BEGIN { exit !(d < m) }'; }

base=$(frame_at 800x600 base) || exit 1
[ "$(identify -format %wx%h "$base")" = 800x600 ] || fail "the default size is not 800x600"
# size, the picture's area (WxH+X+Y), the bars (areas that must be black)
while read -r size picture bars; do
  frame=$(frame_at "$size" "$size") || exit 1
  [ "$(identify -format %wx%h "$frame")" = "$size" ] || fail "$size: the frame is $(identify -format %wx%h "$frame")"
  for bar in $bars; do
    [ "$(brightest "$frame" "$bar")" = 0 ] || fail "$size: the bar $bar is not black"
  done
  convert "$frame" -crop "$picture" +repage -resize '800x600!' "$tmp/scaled.png"
  d=$(difference "$tmp/scaled.png" "$base")
  below "$d" 0.02 || fail "$size: the picture differs by $d from 800x600's"
  echo "ok: $size, picture $picture, bars ${bars:-none}, difference $d from 800x600"
done <<'SIZES'
1920x1080 1440x1080+240+0 240x1080+0+0 240x1080+1680+0
1280x1024 1280x960+0+32 1280x32+0+0 1280x32+0+992
1024x768 1024x768+0+0
SIZES

# Full screen keeps the display's mode and takes its size.
rm -rf "$tmp/full"
E2E_OWN_DISPLAY=1 xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" \
  "$demo" --fullscreen --batch --fixed-step 16 --start =0 --end =50 \
  --frames-to "$tmp/full" "$tmp/proj" >/dev/null 2>"$tmp/err" || { cat "$tmp/err"; fail "full screen"; }
[ "$(identify -format %wx%h "$tmp/full/000001.png")" = 1280x1024 ] || fail "full screen is not the display's size"
echo "ok: full screen at the display's 1280x1024"

# Videos: 1080p and 4K, a few frames each.
for size in 1920x1080 3840x2160; do
  "$demo" --capture "$tmp/$size.mp4" --headless --size "$size" --end =50 "$tmp/proj" \
    >/dev/null 2>"$tmp/err" || { cat "$tmp/err"; fail "capture at $size"; }
  probe=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height,level,pix_fmt,color_space,nb_read_frames \
    -count_frames -of default=noprint_wrappers=1 "$tmp/$size.mp4")
  grep -qx "width=${size%x*}" <<<"$probe" && grep -qx "height=${size#*x}" <<<"$probe" &&
    grep -qx "pix_fmt=yuv420p" <<<"$probe" && grep -qx "color_space=bt709" <<<"$probe" ||
    fail "capture at $size: $probe"
  level=$(sed -n 's/^level=//p' <<<"$probe")
  case "$size:$level" in
    1920x1080:42 | 3840x2160:52) ;;
    *) fail "capture at $size: level $level" ;;
  esac
  echo "ok: a capture at $size, level $level, $(sed -n 's/^nb_read_frames=//p' <<<"$probe") frames"
done
"$demo" --capture "$tmp/odd.mp4" --size 801x600 "$tmp/proj" >/dev/null 2>"$tmp/err"
[ $? = 2 ] && [ ! -e "$tmp/odd.mp4" ] && grep -qF "even" "$tmp/err" || { cat "$tmp/err"; fail "an odd size"; }
echo "ok: an odd size is refused for a video"
