#!/usr/bin/env bash
# Without options the display question comes first, before any window;
# Enter answers No (the default), and the demo opens its 800x600 window.
# Escape, once playback runs, ends it.
set -u
source "$(dirname "$0")/lib.bash"
demo="$1"
require_display
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; kill "$pid" 2>/dev/null' EXIT

"$demo" 2>"$tmp/stderr" &
pid=$!
box=""
for _ in $(seq 1 100); do
  box=$(xwininfo -root -tree | awk '/"Fullscreen"/{print $1; exit}')
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || { echo "FAIL: no display question"; cat "$tmp/stderr"; exit 1; }
if xdotool search --pid "$pid" --name '^(Demo|Position: .*)$' >/dev/null 2>&1; then
  echo "FAIL: the window exists before the question is answered"; exit 1
fi
# No window manager runs here: the question takes the keyboard focus itself.
xdotool key Return
wid=$(find_demo_window "$pid")
[ -n "$wid" ] || { echo "FAIL: no window after the answer"; exit 1; }
geometry=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/{print $2}')
[ "$geometry" = "800x600" ] || { echo "FAIL: client area $geometry"; exit 1; }
wait_for_playback "$wid" || { echo "FAIL: playback did not start"; exit 1; }
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key Escape
wait_for_exit "$pid" || { echo "FAIL: Escape did not end the run"; exit 1; }
wait "$pid"
expect_clean_exit $? "$tmp/stderr"
echo "ok: windowed $geometry"
