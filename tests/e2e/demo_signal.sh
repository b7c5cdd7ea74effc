#!/usr/bin/env bash
# A TERM signal ends the presentation as Escape does (the window closes, the
# frames being written are finished), with the status shells expect: 143.
set -u
source "$(dirname "$0")/lib.bash"
demo="$1"
require_display
start_demo "$demo" --batch --frames-to "$(mktemp -d)/frames"
wid=$(find_demo_window "$pid")
[ -n "$wid" ] || { echo "FAIL: no window appeared"; cat "$tmp/stderr"; exit 1; }
wait_for_playback "$wid" || { echo "FAIL: playback did not start"; exit 1; }
kill -TERM "$pid"
wait_for_exit "$pid" || { echo "FAIL: TERM did not end the run"; exit 1; }
wait "$pid"
status=$?
[ "$status" -eq 143 ] || { echo "FAIL: exit status $status, not 143"; cat "$tmp/stderr"; exit 1; }
[ ! -s "$tmp/stderr" ] || { echo "FAIL: stderr not empty:"; cat "$tmp/stderr"; exit 1; }
echo "ok: status 143, stderr empty"
