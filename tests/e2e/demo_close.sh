#!/usr/bin/env bash
# Asked for full screen at 800x600 (a size asked for changes the display's
# mode; without one, full screen takes the display's own size) on a display
# that has no 800x600 mode, the demo silently opens a normal 800x600 window
# at the top-left corner; closing it
# (what a window manager sends for the close button) ends the run without a
# message and with status 0.
set -u
source "$(dirname "$0")/lib.bash"
demo="$1"
helpers="$2"
require_display
start_demo "$demo" --batch --fullscreen --size 800x600
wid=$(find_demo_window "$pid")
[ -n "$wid" ] || { echo "FAIL: no window appeared"; exit 1; }
if ! xdpyinfo 2>/dev/null | grep -q 'dimensions: *800x600 '; then
  geometry=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/{print $2}')
  [ "$geometry" = "800x600" ] || { echo "FAIL: client area $geometry"; exit 1; }
  position=$(xdotool getwindowgeometry "$wid" | awk '/Position/{print $2}')
  [ "$position" = "0,0" ] || { echo "FAIL: window at $position"; exit 1; }
fi
sleep 0.5
"$helpers/send_close" "$wid"
wait_for_exit "$pid" || { echo "FAIL: still running"; exit 1; }
wait "$pid"
expect_clean_exit $? "$tmp/stderr"
echo "ok"
