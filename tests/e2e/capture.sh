#!/usr/bin/env bash
# --capture writes a playable video with the music in step: a fixture whose
# picture flashes white at 1 s and whose music clicks at 1 s gives a file in
# which the flash frame and the click agree within a frame; the streams,
# size, frame count and audio length are right; it runs without any display;
# every early failure exits 1 with one line and leaves no file; and a video
# already under the name stays as it was when a capture fails or is killed.
set -u
demo="$1"
source "$(dirname "$0")/lib.bash"
command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null || { echo "no ffmpeg"; exit 77; }
tmp=$(mktemp -d)
killed_pid=
trap '[ -n "$killed_pid" ] && kill -KILL "$killed_pid" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export SDL_AUDIODRIVER=dummy

# A run folder of its own: the fixture script with the presentation's
# pictures, clips and fragment programs, and music that clicks at exactly 1 s.
mkdir -p "$tmp/run/data"
ln -s "$PWD/data/png" "$PWD/data/avi" "$PWD/data/3ds" "$PWD/data/cg" "$tmp/run/data/"
ffmpeg -v error -f lavfi -i "aevalsrc=if(between(t\,1\,1.003)\,0.8\,0):s=44100:c=stereo:d=3" \
  "$tmp/run/data/click.wav" || fail "cannot make the fixture music"
grep -E '^(Define _IMG_DIR|LoadImage)' data/script.txt >"$tmp/run/data/script.txt"
cat >>"$tmp/run/data/script.txt" <<'SCRIPT'
Define _MUSIC_DIR=data/
LoadMusic click.wav 120 4
// Black, then the post-processing pass inverts it to white from 1000 to 1100 ms.
=0 Set scene.0.RUN
=0 Set scene.5.lng.0 3
=1000 Set scene.5.RUN
=1100 Set scene.5.STOP
End =2000
SCRIPT

cd "$tmp/run"
env -u DISPLAY -u WAYLAND_DISPLAY "$demo" --capture "$tmp/out.mp4" --fps 25 2>"$tmp/stderr" ||
  { cat "$tmp/stderr"; fail "capture failed"; }
grep -q "wrote $tmp/out.mp4: 50 frames" "$tmp/stderr" || { cat "$tmp/stderr"; fail "summary line"; }
# The video is made under a name of its own and renamed when whole.
partials() { compgen -G "$tmp/*.partial-*"; }
partials && fail "a partial file was left beside the video"

probe() { ffprobe -v error -select_streams "$1" -show_entries "$2" -of csv=p=0 "$tmp/out.mp4"; }
[ "$(probe v:0 stream=codec_name,width,height,pix_fmt)" = "h264,800,600,yuv420p" ] ||
  fail "video stream: $(probe v:0 stream=codec_name,width,height,pix_fmt)"
[ "$(probe a:0 stream=codec_name)" = "aac" ] || fail "audio stream: $(probe a:0 stream=codec_name)"
frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
  -of csv=p=0 "$tmp/out.mp4")
[ "$frames" = 50 ] || fail "$frames frames for 2 s at 25 fps"

# The first bright frame, as a player shows it (by its time), and the first
# loud sample of the sound as a player plays it.
ffmpeg -v error -i "$tmp/out.mp4" -an \
  -vf "signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=$tmp/luma.txt" -f null -
flash=$(awk '/pts_time/ { split($0, a, "pts_time:"); t = a[2] + 0 }
  /YAVG/ { split($0, b, "="); if (b[2] + 0 > 200) { print t; exit } }' "$tmp/luma.txt")
ffmpeg -v error -i "$tmp/out.mp4" -vn -f s16le -ac 1 -ar 44100 "$tmp/sound.raw"
samples=$(( $(stat -c %s "$tmp/sound.raw") / 2 ))
click=$(od -An -v -td2 -w2 "$tmp/sound.raw" | awk '{ if ($1 > 8000 || $1 < -8000) { print NR - 1; exit } }')
[ -n "$flash" ] || fail "no white frame"
[ -n "$click" ] || fail "no click in the sound"
awk -v f="$flash" -v c="$click" 'BEGIN { d = f - c / 44100; if (d < 0) d = -d; exit !(d <= 0.04) }' ||
  fail "flash at $flash s, click at $(awk -v c="$click" 'BEGIN { print c / 44100 }') s"
awk -v s="$samples" 'BEGIN { exit !(s >= 2 * 44100 - 2048 && s <= 2 * 44100 + 2048) }' ||
  fail "$samples samples of sound for a 2 s video"

# A capture that fails part way (the disk full: its partial file, named by
# the process id, is a link to /dev/full) over an earlier video keeps that
# video byte for byte, says why naming the video as given, and removes the
# partial file.
if [ -e /dev/full ]; then
  cp "$tmp/out.mp4" "$tmp/kept.mkv"
  (ln -s /dev/full "$tmp/kept.mkv.partial-$BASHPID.mkv" &&
    exec env -u DISPLAY "$demo" --capture "$tmp/kept.mkv" --fps 25) 2>"$tmp/err"
  status=$?
  [ "$status" = 1 ] || { cat "$tmp/err"; fail "a capture onto a full disk: status $status"; }
  grep -qxF "demo: cannot write $tmp/kept.mkv: No space left on device" "$tmp/err" ||
    { cat "$tmp/err"; fail "a capture onto a full disk: not the reason"; }
  cmp -s "$tmp/kept.mkv" "$tmp/out.mp4" || fail "a failed capture changed the video already there"
  partials && fail "a failed capture left its partial file"
  rm -f "$tmp/kept.mkv"
fi

# Failures: one line on stderr, status 1, no file.
# Root may write anywhere a folder allows, so the unwritable places are a
# path through a plain file and /proc.
touch "$tmp/plain"
while IFS='|' read -r name args; do
  rm -f "$tmp/bad."* 2>/dev/null
  # shellcheck disable=SC2086
  env -u DISPLAY "$demo" $args 2>"$tmp/err" >/dev/null
  status=$?
  [ "$status" = 1 ] || fail "$name: status $status"
  [ "$(wc -l <"$tmp/err")" = 1 ] || { cat "$tmp/err"; fail "$name: not one line"; }
  ls "$tmp/bad."* >/dev/null 2>&1 && fail "$name: a file was left behind"
done <<CASES
unwritable folder|--capture /proc/demo-capture-test.mp4
folder that is a file|--capture $tmp/plain/out.mp4
missing folder|--capture $tmp/no/such/out.mp4
unknown extension|--capture $tmp/bad.avi
no extension|--capture $tmp/bad.
CASES
# Refusals of the command line: the same, and the hint, status 2.
while IFS='|' read -r name args expected; do
  rm -rf "$tmp/bad."* 2>/dev/null
  # shellcheck disable=SC2086
  env -u DISPLAY "$demo" $args 2>"$tmp/err" >/dev/null
  status=$?
  [ "$status" = 2 ] || fail "$name: status $status"
  [ "$(wc -l <"$tmp/err")" = 2 ] && [ "$(tail -n 1 "$tmp/err")" = "Try 'demo --help'." ] &&
    grep -qF -- "$expected" "$tmp/err" || { cat "$tmp/err"; fail "$name: not '$expected' and the hint"; }
  ls "$tmp/bad."* >/dev/null 2>&1 && fail "$name: a file was left behind"
done <<CASES
fps 0|--capture $tmp/bad.mp4 --fps 0|--fps must be from 1 to 240, not 0
fps 1000|--capture $tmp/bad.mp4 --fps 1000|--fps must be from 1 to 240, not 1000
start past the end|--capture $tmp/bad.mp4 --start =99999999|is at or past the script's end
start after end|--capture $tmp/bad.mp4 --start =2000 --end =1000|is not before --end =1000
frames from past the end|--headless --frames-to $tmp/bad.frames --start =99999999|nothing to play
headless with nothing to write|--headless|--headless shows nothing: give --frames-to DIR, or --stats
CASES
# A project with a problem is not captured: the problem is named, then the
# refusal, status 1, and no file.
mkdir -p "$tmp/broken/data"
ln -s "$tmp/run/data/png" "$tmp/run/data/avi" "$tmp/run/data/3ds" "$tmp/run/data/cg" \
  "$tmp/run/data/click.wav" "$tmp/broken/data/"
{ cat "$tmp/run/data/script.txt"; echo "LoadImage eye missing.png"; } >"$tmp/broken/data/script.txt"
(cd "$tmp/broken" && env -u DISPLAY "$demo" --capture "$tmp/broken.mp4" 2>"$tmp/err")
status=$?
[ "$status" = 1 ] || { cat "$tmp/err"; fail "a broken project captured: status $status"; }
grep -q "Cannot open picture file data/missing.png" "$tmp/err" &&
  grep -q "no capture of a project with problems" "$tmp/err" || { cat "$tmp/err"; fail "the refusal"; }
[ ! -e "$tmp/broken.mp4" ] || fail "a broken project left a video"

# Ctrl-C part way through the presentation: a complete, shorter video. (A
# command in the foreground of a script keeps SIGINT; one sent with & would not.)
cd "$OLDPWD"
env -u DISPLAY timeout --preserve-status -s INT 5 "$demo" --capture "$tmp/stopped.mkv" 2>"$tmp/err"
status=$?
[ "$status" = 130 ] || { cat "$tmp/err"; fail "stopped capture: status $status, not 130"; }
grep -q "stopped early" "$tmp/err" || { cat "$tmp/err"; fail "stopped capture: no summary"; }
stopped=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
  -of csv=p=0 "$tmp/stopped.mkv")
[ -n "$stopped" ] && [ "$stopped" -gt 0 ] && [ "$stopped" -lt 8000 ] ||
  fail "stopped capture holds '$stopped' frames"
partials && fail "a stopped capture left its partial file"

# Killed outright part way (no chance to tidy up): the earlier video under
# the name is untouched, and the partial file is all the capture left.
cp "$tmp/out.mp4" "$tmp/killed.mp4"
env -u DISPLAY "$demo" --capture "$tmp/killed.mp4" 2>"$tmp/err" &
killed_pid=$!
partial="$tmp/killed.mp4.partial-$killed_pid.mp4"
has_grown() { [ "$(stat -c %s "$partial" 2>/dev/null || echo 0)" -gt 100000 ]; }
wait_until has_grown || { cat "$tmp/err"; fail "the capture to kill wrote nothing"; }
kill -KILL "$killed_pid"
wait "$killed_pid" 2>/dev/null
killed_pid=
cmp -s "$tmp/killed.mp4" "$tmp/out.mp4" || fail "a killed capture changed the video under its name"
[ "$(partials)" = "$partial" ] || fail "a killed capture left '$(partials)', not its partial file"
echo "ok: flash at $flash s, click at sample $click; stopped after $stopped frames"
