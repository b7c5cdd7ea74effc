#!/usr/bin/env bash
# --check and --trace need neither a display nor a sound device: with no
# display and an audio driver that does not exist they print exactly what
# they print otherwise, and they open no audio device (a "disk" driver would
# create its file) and, where strace is at hand, no X connection or sound file.
set -u
demo="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf '%s\n' 'Define _IMG_DIR=data/png/' 'LoadImage eye eye.png' 'LoadImage gone gone.png' \
  '#1 Set scene.3.RUN' 'DefinePattern 0 x...' '#0 UsePattern 0' 'End #2' >"$tmp/script.txt"

run_tools() { # $1: folder for the outputs; the rest: environment
  local out="$1"; shift
  mkdir -p "$out"
  env "$@" "$demo" --check "$tmp/script.txt" >"$out/check.out" 2>"$out/check.err"
  echo $? >"$out/check.status"
  env "$@" "$demo" --check data/script.txt >"$out/real.out" 2>"$out/real.err"
  echo $? >"$out/real.status"
  env "$@" "$demo" --trace data/script.txt --dt 40 --frames 50 --scenes 0,3 \
    >"$out/trace.out" 2>"$out/trace.err"
  echo $? >"$out/trace.status"
}

run_tools "$tmp/usual" SDL_AUDIODRIVER=dummy
run_tools "$tmp/bare" -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=no_such_driver
run_tools "$tmp/disk" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/audio.raw"

for name in check.out check.err check.status real.out real.err real.status trace.out \
  trace.err trace.status; do
  cmp -s "$tmp/usual/$name" "$tmp/bare/$name" || fail "$name differs without devices"
  cmp -s "$tmp/usual/$name" "$tmp/disk/$name" || fail "$name differs with the disk driver"
done
[ "$(cat "$tmp/usual/check.status")" = 1 ] || fail "the broken script passed the check"
grep -q "gone.png" "$tmp/usual/check.err" || fail "the missing picture is not named"
[ "$(cat "$tmp/usual/trace.status")" = 0 ] || fail "trace failed"
[ "$(wc -l <"$tmp/usual/trace.out")" -eq 50 ] || fail "trace printed the wrong number of frames"
[ ! -e "$tmp/audio.raw" ] || fail "an audio device was opened"

if command -v strace >/dev/null && strace -f -o /dev/null true 2>/dev/null; then
  strace -f -e trace=openat,connect -o "$tmp/strace" "$demo" --check data/script.txt \
    >/dev/null 2>&1
  # Libraries load (SDL links the sound servers' clients); no device opens.
  if grep -v '\.so' "$tmp/strace" | grep -E '/dev/snd|/dev/dsp|pulse|pipewire|X11-unix|/tmp/\.X'; then
    fail "--check reached for a device"
  fi
fi
echo "ok"
