#!/usr/bin/env bash
# Without options the display question comes first, before any window;
# Enter answers No (the default), and the demo opens its 800x600 window.
set -u
demo="$1"
[ -n "${DISPLAY:-}" ] || { echo "no display; run under xvfb-run"; exit 77; }
export SDL_AUDIODRIVER=dummy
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
xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
xdotool key Return
wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name '^(Demo|Position: .*)$' | head -n 1)
[ -n "$wid" ] || { echo "FAIL: no window after the answer"; exit 1; }
geometry=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/{print $2}')
[ "$geometry" = "800x600" ] || { echo "FAIL: client area $geometry"; exit 1; }
xdotool windowfocus --sync "$wid" 2>/dev/null || true
# Keys pressed and released while the demo loads do not count: wait for playback.
for _ in $(seq 1 200); do
  case "$(xdotool getwindowname "$wid" 2>/dev/null)" in "Position: #"*) break ;; esac
  sleep 0.1
done
xdotool key Escape
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; exit 1; }
[ ! -s "$tmp/stderr" ] || { echo "FAIL: stderr:"; cat "$tmp/stderr"; exit 1; }
echo "ok: windowed $geometry"
