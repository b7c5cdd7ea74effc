#!/usr/bin/env bash
# Closing the window ends the run without a message and with status 0.
set -u
demo="$1"
helpers="$2"
[ -n "${DISPLAY:-}" ] || { echo "no display; run under xvfb-run"; exit 77; }
export SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$demo" --batch 2>"$tmp/stderr" &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name '^(Demo|Position: .*)$' | head -n 1)
[ -n "$wid" ] || { echo "FAIL: no window appeared"; kill "$pid"; exit 1; }
sleep 0.5
# What a window manager sends for the close button.
"$helpers/send_close" "$wid"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "FAIL: still running"; kill "$pid"; exit 1; fi
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; cat "$tmp/stderr"; exit 1; }
[ ! -s "$tmp/stderr" ] || { echo "FAIL: stderr:"; cat "$tmp/stderr"; exit 1; }
echo "ok"
