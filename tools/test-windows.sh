#!/usr/bin/env bash
# The Windows build under Wine, after the Linux tests: builds the package
# (tools/build-windows.sh: the libraries come from its cache after the first
# run), unpacks it into a folder of its own, and in a Wine prefix made for
# the run, on an X display of its own, runs
#   - the unit tests, cross-built;
#   - --check of the presentation, sound and broken;
#   - the frames of two stretches off-screen, which must be the very bytes
#     the Linux build draws;
#   - a capture, whose video and music must decode on Linux;
#   - the music as Ogg Vorbis, Opus and a tracker module, checked and heard;
#   - the display question of a run started as a double-click starts it;
#   - --edit: a saved script is read again, and a drag on the timeline strip
#     is written into the script.
# Needs the Linux build (tools/setup.sh) to compare with; makes it if missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
stage() { echo "== windows: $1 (at ${SECONDS} s)"; }
fail() {
  echo "test-windows: FAIL: $*" >&2
  exit 1
}

stage "the package"
tools/build-windows.sh
[ -x build/demo ] && [ -x build/compare_frames ] || tools/setup.sh
for tool in xvfb-run xdotool ffprobe ffmpeg unzip; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
package=$(ls build-windows/demo-*-win64.zip | head -n 1)
[ -f "$package" ] || fail "no package in build-windows/"

work=$(mktemp -d /tmp/demo-windows.XXXXXX)
export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all
# No offer to install Mono or Gecko: under Xvfb that dialog waits for ever.
export WINEDLLOVERRIDES="mscoree,mshtml=" SDL_AUDIODRIVER=dummy
# One X server for the whole run: Wine's own start-up is the slow part.
display=$((100 + RANDOM % 800))
Xvfb ":$display" -screen 0 1024x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$display"
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
unzip -q "$package" -d "$work"
app=$(echo "$work"/demo-*-win64)
[ -f "$app/demo.exe" ] || fail "the package holds no demo.exe"
# Wine reads a Unix path given to a Windows program on its current drive,
# which maps the Unix root: Z:/tmp/... is the same file.
win() { echo "Z:$1"; }
run() { timeout 900 wine "$@"; }

stage "a Wine prefix"
timeout 300 wineboot -i >/dev/null 2>&1 || true
run "$app/demo.exe" --version

stage "unit tests"
# From the work tree, as on Linux (some read README.md or data/). The DLLs
# are the package's, and the libraries' prefix has those the tests alone
# load (libvorbisfile, to hear what was played).
prefix_bin="$(cat build-windows/prefix.txt)/bin"
WINEPATH="$(winepath -w "$app");$(winepath -w "$prefix_bin")" \
  run build-windows/tests/unit_tests.exe --gtest_brief=1 || fail "unit tests under Wine"

stage "--check"
(cd "$app" && run ./demo.exe --check) || fail "--check of the presentation failed"
broken="$work/broken"
cp -r "$app/data" "$broken"
echo "Sett scene.0.RUN" >>"$broken/script.txt"
line=$(wc -l <"$broken/script.txt")
set +e
(cd "$work" && run "$app/demo.exe" --check broken/script.txt) >"$work/check.out" 2>&1
status=$?
set -e
[ "$status" -eq 1 ] || fail "--check of a broken script gave status $status"
grep -q "^broken/script.txt:$line: Syntax error" "$work/check.out" ||
  fail "--check did not name the broken line: $(cat "$work/check.out")"

stage "frames, Windows against Linux"
for stretch in "#8 #8.2" "#32 #32.2"; do
  read -r from to <<<"$stretch"
  rm -rf "$work/frames-windows" "$work/frames-linux"
  (cd "$app" && run ./demo.exe --headless --fixed-step 40 --start "$from" --end "$to" \
    --frames-to "$(win "$work/frames-windows")") >/dev/null
  # The Linux build plays the package's own copy of the presentation.
  build/demo --headless --fixed-step 40 --start "$from" --end "$to" \
    --frames-to "$work/frames-linux" "$app" >/dev/null
  build/compare_frames "$work/frames-linux" "$work/frames-windows" ||
    fail "frames from $from to $to differ between Windows and Linux"
done

stage "a capture"
(cd "$app" && run ./demo.exe --capture "$(win "$work/night.mp4")" --start '#4' --end '#5') >/dev/null
streams=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$work/night.mp4" | sort | tr '\n' ' ')
[ "$streams" = "audio video " ] || fail "the capture holds '$streams', not a video and its music"
ffmpeg -v error -i "$work/night.mp4" -f null - || fail "the capture does not decode"

stage "music in each format"
# The project's own music as Ogg Vorbis, Opus and a tracker module (a small
# one made here), each checked (FFmpeg reads it) and played for three
# seconds into SDL's disk driver (SDL2_mixer decodes it): what was heard
# must not be silence.
# make_mod FILE: a ProTracker module of one pattern: a square wave on every
# fourth row of the first channel.
make_mod() {
  {
    printf 'demo test module\0\0\0\0'                 # title, 20 bytes
    printf 'square\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0'  # sample 1's name, 22 bytes
    printf '\x00\x80\x00\x40\x00\x00\x00\x80'        # 256 bytes, volume 64, looped whole
    head -c $((30 * 30)) /dev/zero                   # samples 2 to 31
    printf '\x01\x7f'                                # one position; restart
    head -c 128 /dev/zero                            # the order: pattern 0
    printf 'M.K.'
    local row
    for ((row = 0; row < 64; ++row)); do
      if ((row % 4 == 0)); then printf '\x01\xac\x10\x00'; else printf '\x00\x00\x00\x00'; fi
      head -c 12 /dev/zero
    done
    for ((row = 0; row < 256; ++row)); do
      if ((row % 32 < 16)); then printf '\x60'; else printf '\xa0'; fi
    done
  } >"$1"
}
tune="$work/tune"
(cd "$work" && run "$app/demo.exe" --new tune) >/dev/null
ffmpeg -v error -i "$tune/data/music/starter.ogg" -c:a libopus "$tune/data/music/starter.opus" ||
  fail "ffmpeg could not make the Opus music"
make_mod "$tune/data/music/starter.mod"
for format in ogg opus mod; do
  sed -i "s/^LoadMusic starter\.[a-z]* /LoadMusic starter.$format /" "$tune/data/script.txt"
  (cd "$work" && run "$app/demo.exe" --check tune) >"$work/check.out" 2>&1 ||
    fail "--check of the music as .$format: $(cat "$work/check.out")"
  # The module lasts 8 s: --check warns that the script is longer (the
  # warning, then the line it is about, indented), and of nothing else.
  if grep -v -e "the music ends at" -e '^ ' "$work/check.out" | grep -q .; then
    fail "--check of the music as .$format said: $(cat "$work/check.out")"
  fi
  heard="$work/heard-$format.raw"
  (cd "$work" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$(win "$heard")" \
    run "$app/demo.exe" --batch --windowed --end =3000 tune) >"$work/play.out" 2>&1 ||
    fail "playing the music as .$format: $(cat "$work/play.out")"
  [ -f "$heard" ] && [ "$(tr -d '\000' <"$heard" | wc -c)" -gt 0 ] ||
    fail "the music as .$format played silently"
done

stage "the display question"
# As a double-click starts it: no options, in its own folder. The system's
# box asks first, before any window; Enter answers No, the default, and the
# presentation plays in its 800 by 600 window until Escape.
start_player() {
  (cd "$app" && exec wine ./demo.exe) >"$work/play.out" 2>&1 &
  player=$!
}
find_window() { # NAME-PATTERN: the first such window shown, within a minute
  local deadline=$((SECONDS + 60)) found=""
  until [ -n "$found" ]; do
    [ "$SECONDS" -lt "$deadline" ] && kill -0 "$player" 2>/dev/null || return 1
    sleep 0.5
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
  done
  echo "$found"
}
start_player
if ! box=$(find_window '^Fullscreen$'); then
  # As for the editor below: a first window in a new prefix may fail to open.
  echo "test-windows: no display question ($(cat "$work/play.out")); once more"
  wait "$player" || true
  start_player
  box=$(find_window '^Fullscreen$') || fail "no display question: $(cat "$work/play.out")"
fi
xdotool search --onlyvisible --name '^(Demo|Position: .*)$' >/dev/null 2>&1 &&
  fail "the window opened before the question was answered"
timeout 10 xdotool windowfocus --sync "$box" || true
xdotool key Return
window=$(find_window '^(Demo|Position: .*)$') || fail "no window after No: $(cat "$work/play.out")"
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/{print $2}')
[ "$geometry" = "800x600" ] || fail "No gave a window of $geometry, not 800x600"
# Playing once the title shows the position. The demo looks at which keys
# are down once a frame, so Escape is held until the run ends: a tap could
# come and go between two frames.
deadline=$((SECONDS + 60))
until xdotool getwindowname "$window" 2>/dev/null | grep -q '^Position: '; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the presentation did not start playing"
  sleep 0.5
done
timeout 10 xdotool windowfocus --sync "$window" || true
xdotool keydown Escape
ended=0
timeout 60 tail --pid="$player" -f /dev/null || ended=$?
xdotool keyup Escape
[ "$ended" -eq 0 ] || fail "Escape did not end the presentation"
status=0
wait "$player" || status=$?
[ "$status" -eq 0 ] || fail "the presentation ended with status $status: $(cat "$work/play.out")"

stage "--edit"
project="$work/mine"
(cd "$work" && run "$app/demo.exe" --new mine) >/dev/null
script="$project/data/script.txt"
start_editor() {
  (cd "$project" && exec wine "$app/demo.exe" --edit --windowed --size 800x820) \
    >"$work/edit.out" 2>"$work/edit.err" &
  editor=$!
}
start_editor
deadline=$((SECONDS + 120))
window=""
tries=1
until [ -n "$window" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "no --edit window: $(cat "$work/edit.err")"
  sleep 1
  # Wine's first window in a new prefix can fail to open; a second try opens.
  if ! kill -0 "$editor" 2>/dev/null && [ "$tries" -eq 1 ]; then
    echo "test-windows: the editor ended at once ($(cat "$work/edit.err")); once more"
    tries=2
    start_editor
  fi
  window=$(xdotool search --onlyvisible --name '^(Demo|Position: .*)$' 2>/dev/null | head -n 1 || true)
done
wait_for() {
  local deadline=$((SECONDS + 60))
  until grep -q "$1" "$work/edit.err"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "--edit never said '$1': $(cat "$work/edit.err")"
    sleep 0.5
  done
}
sleep 3 # past the loading screen
xdotool mousemove --window "$window" 400 300 click 1 key space
# A save from another editor: a new line, read again.
echo "// saved under Wine" >>"$script"
wait_for "reloaded data/script.txt"
# The fade that starts at bar 3 in the eye montage's lane, dragged a bar on.
cp "$script" "$work/before-drag.txt"
grep -q '^#3 Fade INK' "$script" || fail "the new project has no '#3 Fade INK' line to drag"
xdotool mousemove --window "$window" 247 793 mousedown 1
for x in 255 265 275 285 289; do
  sleep 0.3
  xdotool mousemove --window "$window" "$x" 793
done
sleep 0.5
xdotool mouseup 1
wait_for ": #3 -> #4"
changed=$(diff "$work/before-drag.txt" "$script" | grep -c '^[<>]' || true)
[ "$changed" -eq 2 ] && grep -q '^#4 Fade INK' "$script" ||
  fail "the drag did not rewrite its one token: $(diff "$work/before-drag.txt" "$script")"
# Held, as above; the editor is done with, so one that does not end is ended.
xdotool mousemove --window "$window" 300 400 keydown Escape
timeout 60 tail --pid="$editor" -f /dev/null || kill "$editor" 2>/dev/null || true
xdotool keyup Escape
wait "$editor" || true

stage "all passed"
