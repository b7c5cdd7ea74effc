#!/usr/bin/env bash
# demo --new makes a project that works from anywhere: made in an empty
# folder, it checks cleanly and plays its first bars headless from another
# folder (the frames land where the command runs), and a second --new into
# the same folder is refused.
set -u
demo="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
unset DISPLAY WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy

mkdir "$tmp/here" "$tmp/elsewhere"
cd "$tmp/here" || exit 1
"$demo" --new mine >"$tmp/new.out" 2>"$tmp/new.err" || { cat "$tmp/new.err"; fail "--new mine"; }
[ ! -s "$tmp/new.err" ] || { cat "$tmp/new.err"; fail "--new wrote on stderr"; }
grep -q 'demo --edit mine$' "$tmp/new.out" || { cat "$tmp/new.out"; fail "no next command"; }
[ -f mine/data/script.txt ] && [ -f mine/README.md ] || fail "no script or README"

cd "$tmp/elsewhere" || exit 1
"$demo" --check --strict "$tmp/here/mine" 2>"$tmp/check.err" || { cat "$tmp/check.err"; fail "--check"; }

# The loading screen's 202 frames, then bars 0 to 4 (8 s) at 500 ms a frame.
"$demo" --headless --fixed-step 500 --end '#4' --frames-to frames "$tmp/here/mine" \
  2>"$tmp/play.err"
status=$?
[ "$status" -eq 0 ] || { cat "$tmp/play.err"; fail "play: exit status $status"; }
# A file the scenes read missing from the project would be named here.
[ ! -s "$tmp/play.err" ] || { cat "$tmp/play.err"; fail "play wrote on stderr"; }
count=$(ls frames 2>/dev/null | wc -l)
[ "$count" -eq $((202 + 16)) ] || fail "$count frames in $PWD/frames"
# Bar 2: the eye is open in the middle of the picture.
mean() { convert "$1" -crop "$2" -colorspace Gray -format '%[fx:int(mean*255)]' info:; }
centre=$(mean frames/000210.png 200x100+300+250)
[ "$centre" -gt 20 ] || fail "bar 2 is dark in the middle ($centre)"

cd "$tmp/here" || exit 1
"$demo" --new mine >"$tmp/again.out" 2>"$tmp/again.err"
status=$?
[ "$status" -eq 1 ] || fail "a second --new mine: exit status $status"
grep -q '^demo: mine: the folder is not empty' "$tmp/again.err" || { cat "$tmp/again.err"; fail "no reason given"; }
echo "ok: made, checked, $count frames played from another folder, made twice refused"
