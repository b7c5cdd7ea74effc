#!/usr/bin/env bash
# Without options the display question comes first, before any window;
# Enter answers No (the default), and the demo opens its 800x600 window.
# Escape, once playback runs, ends it.
set -u
source "$(dirname "$0")/lib.bash"
demo="$1"
require_display
start_demo "$demo"
question_shown() {
  box=$(timeout 5 xwininfo -root -tree | awk '/"Fullscreen"/{print $1; exit}')
  [ -n "$box" ]
}
wait_until question_shown || { echo "FAIL: no display question"; cat "$tmp/stderr"; xwininfo -root -tree | grep -v '^ *$' | head -20; exit 1; }
if xdotool search --pid "$pid" --name '^(Demo|Position: .*)$' >/dev/null 2>&1; then
  echo "FAIL: the window exists before the question is answered"; exit 1
fi
# No window manager runs here: the question takes the keyboard focus itself,
# once it is shown.
wait_for_focus "$(printf '%d' "$box")" || {
  echo "FAIL: the question never took the keyboard focus (box $box, focus $(xdotool getwindowfocus))"
  xwininfo -root -tree | grep -v '^ *$' | head -20; exit 1; }
xdotool key Return
wid=$(find_demo_window "$pid")
[ -n "$wid" ] || { echo "FAIL: no window after the answer"; cat "$tmp/stderr"; exit 1; }
geometry=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/{print $2}')
[ "$geometry" = "800x600" ] || { echo "FAIL: client area $geometry"; exit 1; }
wait_for_playback "$wid" || { echo "FAIL: playback did not start"; exit 1; }
timeout 5 xdotool windowfocus "$wid" 2>/dev/null || true
hold_escape_until_exit "$pid" || { echo "FAIL: Escape did not end the run"; exit 1; }
wait "$pid"
expect_clean_exit $? "$tmp/stderr"
echo "ok: windowed $geometry"
