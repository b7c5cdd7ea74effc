#!/usr/bin/env bash
# The demo, started as a user would start it (batch mode answers the display
# question), shows its window titled "Demo", and Escape ends it: status 0,
# nothing on stderr.
set -u
source "$(dirname "$0")/lib.bash"
demo="$1"
require_display
start_demo "$demo" --batch
wid=$(find_demo_window "$pid")
[ -n "$wid" ] || { echo "FAIL: no window appeared"; cat "$tmp/stderr"; exit 1; }
wait_for_playback "$wid" || { echo "FAIL: playback did not start"; exit 1; }
title=$(xdotool getwindowname "$wid")
case "$title" in
  "Position: #"*", FPS: "*) ;;
  *) echo "FAIL: unexpected title '$title'"; exit 1 ;;
esac
timeout 5 xdotool windowfocus "$wid" 2>/dev/null || true
hold_escape_until_exit "$pid" || { echo "FAIL: Escape did not end the run"; exit 1; }
wait "$pid"
expect_clean_exit $? "$tmp/stderr"
echo "ok: title '$title', status 0, stderr empty"
