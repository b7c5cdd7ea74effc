#!/usr/bin/env bash
# The Windows build under Wine, after the Linux tests: builds the package
# (tools/build-windows.sh: the libraries come from its cache after the first
# run), unpacks it into a folder of its own, and in a Wine prefix made for
# the run, on an X display of its own, runs
#   - the unit tests, cross-built;
#   - --check of the presentation, sound and broken;
#   - the display question of a run started as a double-click starts it;
#   - the frames of two stretches off-screen, which must be the very bytes
#     the Linux build draws;
#   - a capture, whose video and music must decode on Linux;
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

stage "the display question"
# As a double-click starts it: no options, in its own folder. The system's
# box asks first, before any window; Enter answers No, the default, and the
# presentation plays in its 800 by 600 window until Escape.
(cd "$app" && exec wine ./demo.exe) >"$work/play.out" 2>&1 &
player=$!
find_window() { # NAME-PATTERN: the first such window shown, within a minute
  local deadline=$((SECONDS + 60)) found=""
  until [ -n "$found" ]; do
    [ "$SECONDS" -lt "$deadline" ] && kill -0 "$player" 2>/dev/null || return 1
    sleep 0.5
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
  done
  echo "$found"
}
box=$(find_window '^Fullscreen$') || fail "no display question: $(cat "$work/play.out")"
xdotool search --onlyvisible --name '^(Demo|Position: .*)$' >/dev/null 2>&1 &&
  fail "the window opened before the question was answered"
xdotool windowfocus --sync "$box" key Return
window=$(find_window '^(Demo|Position: .*)$') || fail "no window after No: $(cat "$work/play.out")"
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/{print $2}')
[ "$geometry" = "800x600" ] || fail "No gave a window of $geometry, not 800x600"
sleep 3
xdotool windowfocus --sync "$window" key Escape
status=0
timeout 60 tail --pid="$player" -f /dev/null || fail "Escape did not end the presentation"
wait "$player" || status=$?
[ "$status" -eq 0 ] || fail "the presentation ended with status $status: $(cat "$work/play.out")"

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
xdotool mousemove --window "$window" 300 400 key Escape
wait "$editor" || true

stage "all passed"
