#!/usr/bin/env bash
# What bad input gets: the real program, run off-screen for a few frames
# on a copy of the presentation's data folder with one thing broken. Each
# row: what is broken, the exit status, and a line the user sees on stderr
# (message boxes print there in batch mode) naming the file or the reason.
set -u
demo="$1"
export SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
root="$PWD"

# A fresh run folder: data/ with links to the generated material and a copy
# of the script, so that one file at a time can be broken.
fresh() {
  rm -rf "$tmp/run"
  mkdir -p "$tmp/run/data/png" "$tmp/run/data/avi" "$tmp/run/data/music" "$tmp/run/data/3ds"
  local kind
  for kind in png avi music 3ds; do ln -s "$root/data/$kind"/* "$tmp/run/data/$kind/"; done
  ln -s "$root/data/cg" "$tmp/run/data/cg"
  cp "$root/data/script.txt" "$tmp/run/data/script.txt"
}
replace() { rm -f "$tmp/run/$1"; printf '%b' "$2" >"$tmp/run/$1"; }

row() { # name, expected status, text expected on stderr (grep -F), setup...
  local name="$1" status="$2" text="$3"
  shift 3
  fresh
  "$@" || fail "$name: setup"
  # Drawn small: what a row looks at is the status and the words.
  (cd "$tmp/run" && env -u DISPLAY "$demo" --headless --stats --size 160x120 --fixed-step 5000 --end =10000 \
    >/dev/null 2>"$tmp/err")
  local got=$?
  [ "$got" = "$status" ] || { cat "$tmp/err"; fail "$name: status $got, not $status"; }
  if [ -n "$text" ]; then
    grep -qF -- "$text" "$tmp/err" || { cat "$tmp/err"; fail "$name: no '$text' on stderr"; }
  fi
  echo "ok: $name"
}

big_line() { head -c 1048576 /dev/zero | tr '\0' 'x' >>"$tmp/run/data/script.txt"; }
crlf() { sed -i 's/$/\r/' "$tmp/run/data/script.txt"; }
no_final_newline() { printf '%s' "$(cat "$tmp/run/data/script.txt")" >"$tmp/run/data/script.txt"; }
nul_bytes() { printf '// a comment\0with a NUL\n' >>"$tmp/run/data/script.txt"; }
endless_define() { printf 'Define X=aXb\n' >>"$tmp/run/data/script.txt"; }
huge_time() { printf '=99999999999999999999 Set scene.1.RUN\n' >>"$tmp/run/data/script.txt"; }
huge_values() { printf '=0 Set scene.1.lng.0 99999999999999999999\n=0 Set scene.1.dbl.0 1e999\n=0 Set scene.3.lng.1 -2147483649\n' >>"$tmp/run/data/script.txt"; }
past_edges() { printf '=0 Set scene.64.RUN\n' >>"$tmp/run/data/script.txt"; }
script_folder() { rm "$tmp/run/data/script.txt" && mkdir "$tmp/run/data/script.txt"; }
truncate_file() { cp --remove-destination "$(readlink -f "$tmp/run/$1")" "$tmp/run/$1" && truncate -s "$2" "$tmp/run/$1"; }

# A line added to the script is named by its file and number.
appended=$(($(wc -l <"$root/data/script.txt") + 1))
row "script missing" 1 "data/script.txt: cannot open the script file" rm "$tmp/run/data/script.txt"
row "script is a folder" 1 "data/script.txt: cannot open the script file" script_folder
# Every missing handle is named at once, the last scene's too, though the
# first scene that misses one stops the run.
row "script empty" 1 'scene 5 (post-processing) needs a picture loaded as "noise"' replace data/script.txt ""
row "script with CRLF line ends" 0 "" crlf
row "script without a final newline" 0 "" no_final_newline
row "script with NUL bytes" 0 "" nul_bytes
row "script with a 1 MB line" 1 "data/script.txt:$appended: Line too long after define expansion" big_line
row "define that expands without end" 1 "Define value contains its own name" endless_define
row "a time past every range" 1 "data/script.txt:$appended: Invalid time" huge_time
row "values past every range" 0 "" huge_values
row "scene past the table" 1 "Scene number out of range (0 to 63)" past_edges
row "picture missing" 0 "data/png/eye.png: cannot open" rm "$tmp/run/data/png/eye.png"
row "picture empty" 0 "data/png/eye.png: empty file" replace data/png/eye.png ""
row "picture not a PNG" 0 "data/png/eye.png: not a PNG file" replace data/png/eye.png "GIF89a"
row "picture truncated" 0 "data/png/eye.png: truncated" truncate_file data/png/eye.png 200
row "clip missing" 0 "Error: Failed to open an AVI stream" rm "$tmp/run/data/avi/avi_hand.avi"
row "clip not a video" 0 "data/avi/avi_hand.avi:" replace data/avi/avi_hand.avi "not a clip"
row "clip truncated" 0 "" truncate_file data/avi/avi_hand.avi 3000
fresh
truncate_file data/avi/avi_hand.avi 60000
(cd "$tmp/run" && "$demo" --check data/script.txt >"$tmp/err" 2>&1)
[ $? = 0 ] && grep -qF "warning: clip file data/avi/avi_hand.avi ends after 25 of 75 frames" "$tmp/err" ||
  { cat "$tmp/err"; fail "--check says nothing of a clip cut short"; }
echo "ok: --check warns of a clip cut short"
# A file of the other kind plays as what it is, and both the run and --check say so.
use_file() { rm -f "$tmp/run/$2" && cp "$root/$1" "$tmp/run/$2"; }
row "picture that is a clip" 0 "data/png/eye.png: a clip, not a picture: it plays as a clip" \
  use_file data/avi/avi_hand.avi data/png/eye.png
(cd "$tmp/run" && "$demo" --check data/script.txt >"$tmp/err" 2>&1)
[ $? = 0 ] && grep -qE "data/script.txt:[0-9]+: warning: picture file data/png/eye.png is a clip: it plays as a clip" "$tmp/err" ||
  { cat "$tmp/err"; fail "--check says nothing of a picture that is a clip"; }
echo "ok: --check warns of a picture that is a clip"
row "clip that is a picture" 0 "data/avi/avi_hand.avi: a picture, not a clip: it plays as a picture" \
  use_file data/png/eye.png data/avi/avi_hand.avi
row "music missing" 0 "Error: Music file data/music/nightdrive.ogg: The file could not be opened." rm "$tmp/run/data/music/nightdrive.ogg"
row "music cut short" 0 "data/music/nightdrive.ogg: the music ends at 1:09; the script ends at 2:25" \
  truncate_file data/music/nightdrive.ogg 1000000
(cd "$tmp/run" && "$demo" --check data/script.txt >"$tmp/err" 2>&1)
[ $? = 0 ] && grep -qF "data/script.txt:46: warning: data/music/nightdrive.ogg: the music ends at 1:09" "$tmp/err" ||
  { cat "$tmp/err"; fail "--check says nothing of music cut short"; }
echo "ok: --check warns of music cut short"
row "music not audio" 0 "Error: Music file data/music/nightdrive.ogg: The file's format is not recognised/supported." replace data/music/nightdrive.ogg "not audio"
row "model missing" 0 "data/3ds/molecyle.3ds: no model could be read" rm "$tmp/run/data/3ds/molecyle.3ds"
row "model random" 0 "data/3ds/molecyle.3ds: no model could be read" replace data/3ds/molecyle.3ds "MM\x01\x02garbage"
# One object whose vertex count (65535) runs past its one vertex: read in
# part, and said so with what was read.
row "model count past its data" 0 \
  "data/3ds/molecyle.3ds: 1 list skipped: a count past its chunk's data at offset 32; read 1 object, 0 vertices, 0 faces" \
  replace data/3ds/molecyle.3ds "MM\x2e\x00\x00\x00==\x28\x00\x00\x00\x00\x40\x22\x00\x00\x00o\x00\x00\x41\x1a\x00\x00\x00\x10\x41\x14\x00\x00\x00\xff\xff\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
row "program missing" 0 "frag_invert.cg: cannot open the file" sh -c "rm '$tmp/run/data/cg' && mkdir '$tmp/run/data/cg' && cp '$root'/data/cg/*.cg '$tmp/run/data/cg/' && rm '$tmp/run/data/cg/frag_invert.cg'"

# Clips the presentation never met: one that holds no frame at all, one in
# H.264. Pictures in every PNG form: each is drawn as the original is.
mkdir -p "$tmp/forms"
eye="$root/data/png/eye.png" text="$root/data/png/text_0.png" hand="$root/data/avi/avi_hand.avi"
ffmpeg -v error -nostdin -i "$hand" -frames:v 0 -c:v copy "$tmp/forms/empty.avi" &&
  ffmpeg -v error -nostdin -i "$hand" -c:v libx264 -pix_fmt yuv420p "$tmp/forms/h264.avi" &&
  convert "$eye" -colorspace Gray -type Grayscale "$tmp/forms/grey.png" &&
  convert "$eye" -define png:bit-depth=16 "$tmp/forms/rgb16.png" &&
  convert "$eye" -colors 200 -type Palette "PNG8:$tmp/forms/palette.png" &&
  convert "$eye" -interlace PNG "$tmp/forms/interlaced.png" &&
  convert "$text" -colorspace Gray -type GrayscaleAlpha "$tmp/forms/greyalpha.png" ||
  fail "cannot make the fixtures (ffmpeg with libx264, ImageMagick)"
use() { rm -f "$tmp/run/$2" && cp "$tmp/forms/$1" "$tmp/run/$2"; }

row "clip with no frames" 0 "data/avi/avi_hand.avi: no frame to show" use empty.avi data/avi/avi_hand.avi
(cd "$tmp/run" && "$demo" --check data/script.txt >"$tmp/err" 2>&1)
[ $? = 1 ] && grep -qF "Broken clip file data/avi/avi_hand.avi: no frame to show" "$tmp/err" ||
  { cat "$tmp/err"; fail "--check passes a clip with no frames"; }
echo "ok: --check names a clip with no frames"

# The last frame of a short run from MOMENT (a tenth of a beat: MOMENT is
# bar.beat), as $tmp/frame-NAME.png.
frame_at() { # name, moment
  rm -rf "$tmp/frames"
  (cd "$tmp/run" && env -u DISPLAY "$demo" --headless --fixed-step 16 --start "$2" --end "$2.1" \
    --frames-to "$tmp/frames" >/dev/null 2>"$tmp/err") || { cat "$tmp/err"; fail "$1: status $?"; }
  [ ! -s "$tmp/err" ] || { cat "$tmp/err"; fail "$1: something said"; }
  cp "$tmp/frames/$(ls "$tmp/frames" | tail -n 1)" "$tmp/frame-$1.png"
}
# The root-mean-square difference of two frames (0 to 1), in colour or grey.
difference() { compare -metric RMSE "$@" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
grey_difference() {
  convert "$1" -colorspace Gray "$tmp/a.png" && convert "$2" -colorspace Gray "$tmp/b.png"
  difference "$tmp/a.png" "$tmp/b.png"
}
below() { awk -v d="$1" -v m="$2" 'BEGIN { exit !(d < m) }'; }
# form, file it stands in for, moment, largest difference from the original
# (grey forms are compared in grey). Without the picture or clip the frames
# differ by 0.08 (the caption) to 0.9 (the clip).
fresh
frame_at original "#2.0"
mv "$tmp/frame-original.png" "$tmp/original-#2.0.png"
frame_at original "#32.2"
mv "$tmp/frame-original.png" "$tmp/original-#32.2.png"
while read -r form target moment most; do
  fresh
  use "$form" "$target"
  frame_at "$form" "$moment"
  case "$form" in
    grey*) d=$(grey_difference "$tmp/original-$moment.png" "$tmp/frame-$form.png") ;;
    *) d=$(difference "$tmp/original-$moment.png" "$tmp/frame-$form.png") ;;
  esac
  below "$d" "$most" || fail "$form: the frame differs by $d from the original's (at most $most)"
  echo "ok: $form drawn as the original (difference $d)"
done <<'FORMS'
grey.png data/png/eye.png #2.0 0.01
greyalpha.png data/png/text_0.png #2.0 0.02
rgb16.png data/png/eye.png #2.0 0.001
palette.png data/png/eye.png #2.0 0.01
interlaced.png data/png/eye.png #2.0 0.001
h264.avi data/avi/avi_hand.avi #32.2 0.1
FORMS

# Clips cut short while they play: the run goes on to its end. The clips
# are cut once the timeline's first frame is written, with most of the run
# (some 240 frames) still to come.
fresh
for clip in "$tmp"/run/data/avi/*.avi; do cp --remove-destination "$(readlink -f "$clip")" "$clip"; done
(cd "$tmp/run" && exec env -u DISPLAY "$demo" --headless --size 320x240 --fixed-step 40 --start '#32' \
  --end '#37' --frames-to "$tmp/cut" >/dev/null 2>"$tmp/err") &
player=$!
for ((wait = 0; wait < 600; ++wait)); do [ ! -e "$tmp/cut/000001.png" ] || break; sleep 0.1; done
kill -0 "$player" 2>/dev/null || fail "clips cut short: the run ended before the cut"
for clip in "$tmp"/run/data/avi/*.avi; do truncate -s 3000 "$clip"; done
played=$(ls "$tmp/cut" | wc -l)
wait "$player"
status=$?
[ "$status" = 0 ] || { cat "$tmp/err"; fail "clips cut short while they play: status $status"; }
[ "$(ls "$tmp/cut" | wc -l)" -gt $((played + 100)) ] ||
  fail "clips cut short: the cut came too late ($played of $(ls "$tmp/cut" | wc -l) frames)"
echo "ok: clips cut short while they play"

# Writing frames where nothing can be written.
(cd "$root" && env -u DISPLAY "$demo" --headless --fixed-step 5000 --end =5000 \
  --frames-to /proc/frames >/dev/null 2>"$tmp/err")
[ $? = 1 ] && grep -qF "cannot create the folder /proc/frames" "$tmp/err" || { cat "$tmp/err"; fail "frames into /proc"; }
echo "ok: frames into a folder that cannot be made"
if [ -w /dev/full ]; then
  mkdir -p "$tmp/full" && ln -s /dev/full "$tmp/full/000001.png"
  (cd "$root" && env -u DISPLAY "$demo" --headless --fixed-step 5000 --end =5000 \
    --frames-to "$tmp/full" >/dev/null 2>"$tmp/err")
  [ $? = 1 ] && grep -qF "cannot write" "$tmp/err" || { cat "$tmp/err"; fail "frames onto a full disk"; }
  echo "ok: frames onto a full disk"
fi
# A disk that fills up while frames are written: a small tmpfs, where the
# system lets us mount one.
mkdir -p "$tmp/tiny"
if mount -t tmpfs -o size=256k tmpfs "$tmp/tiny" 2>/dev/null; then
  (cd "$root" && env -u DISPLAY "$demo" --headless --fixed-step 5000 --end =5000 \
    --frames-to "$tmp/tiny/frames" >/dev/null 2>"$tmp/err")
  status=$?
  written=$(ls "$tmp/tiny/frames" | wc -l)
  broken=""
  for frame in "$tmp/tiny/frames"/*.png; do
    identify "$frame" >/dev/null 2>&1 || broken="$broken $(basename "$frame")"
  done
  umount "$tmp/tiny"
  [ -z "$broken" ] || fail "frames onto a disk that fills up: broken files left:$broken"
  [ "$status" = 1 ] && grep -qF "cannot write" "$tmp/err" ||
    { cat "$tmp/err"; fail "frames onto a disk that fills up: status $status"; }
  [ "$written" -gt 1 ] || fail "the small disk was full from the start ($written frames)"
  echo "ok: frames onto a disk that fills up after $written frames"
else
  echo "skipped: frames onto a disk that fills up (cannot mount a tmpfs here)"
fi
# No display at all, without --headless: a clear line, status 1.
(cd "$root" && env -u DISPLAY -u WAYLAND_DISPLAY "$demo" --batch >/dev/null 2>"$tmp/err")
[ $? = 1 ] && grep -qF "no display found" "$tmp/err" || { cat "$tmp/err"; fail "no display"; }
echo "ok: no display"
# An audio driver that does not exist: the music is silent, the run goes on.
(cd "$root" && env -u DISPLAY SDL_AUDIODRIVER=no_such_driver "$demo" --headless --stats --fixed-step 5000 \
  --end =5000 >/dev/null 2>"$tmp/err")
[ $? = 0 ] || { cat "$tmp/err"; fail "audio driver that does not exist"; }
echo "ok: audio driver that does not exist"
