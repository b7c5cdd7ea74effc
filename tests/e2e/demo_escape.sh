#!/usr/bin/env bash
# The demo, started as a user would start it (batch mode answers the display
# question), shows its window titled "Demo", and Escape ends it: status 0,
# nothing on stderr.
set -u
demo="$1"
[ -n "${DISPLAY:-}" ] || { echo "no display; run under xvfb-run"; exit 77; }
export SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$demo" --batch 2>"$tmp/stderr" &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name '^(Demo|Position: .*)$' | head -n 1)
if [ -z "$wid" ]; then
  echo "FAIL: no window appeared"; kill "$pid" 2>/dev/null; cat "$tmp/stderr"; exit 1
fi
sleep 1
title=$(xdotool getwindowname "$wid")
case "$title" in
  Demo|"Position: #"*", FPS: "*) ;;
  *) echo "FAIL: unexpected title '$title'"; kill "$pid"; exit 1 ;;
esac
xdotool windowfocus --sync "$wid" 2>/dev/null || true
# Keys pressed and released while the demo loads do not count: wait for playback.
for _ in $(seq 1 200); do
  case "$(xdotool getwindowname "$wid" 2>/dev/null)" in "Position: #"*) break ;; esac
  sleep 0.1
done
xdotool key Escape
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: Escape did not end the run"; kill "$pid"; exit 1
fi
wait "$pid"
status=$?
if [ "$status" -ne 0 ]; then echo "FAIL: exit status $status"; cat "$tmp/stderr"; exit 1; fi
if [ -s "$tmp/stderr" ]; then echo "FAIL: stderr not empty:"; cat "$tmp/stderr"; exit 1; fi
echo "ok: title '$title', status 0, stderr empty"
