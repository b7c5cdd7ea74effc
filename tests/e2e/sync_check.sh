#!/usr/bin/env bash
# tools/sync-check.sh on a fixture whose kicks are known: a WAV at 150 beats
# a minute (a beat is 400 ms, exactly 24 frames at 60 fps) with a low thump
# on every beat of bars 1 to 4 and a high-passed hat on every off-beat, the
# sections in a .txt beside it, and a script whose pulses sit on the kicks,
# between them, or nowhere near them. Needs aubio (aubio-tools) and ffmpeg.
set -u
demo="$1"
command -v aubioonset >/dev/null 2>&1 || { echo "aubioonset missing (aubio-tools)"; exit 77; }
command -v ffmpeg >/dev/null 2>&1 || { echo "ffmpeg missing"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

ffmpeg -v error -nostdin -filter_complex \
  "aevalsrc=exprs='if(between(t\,1.6\,7.999)\, 0.7*sin(2*PI*55*mod(t\,0.4))*exp(-10*mod(t\,0.4))\, 0)':s=44100:d=9[kick];
   aevalsrc=exprs='if(gte(t\,0.2)\, 0.5*(2*random(0)-1)*exp(-80*mod(t-0.2\,0.4))\, 0)':s=44100:d=9,highpass=f=6000,highpass=f=6000[hat];
   [kick][hat]amix=inputs=2:normalize=0" -c:a pcm_s16le "$tmp/beat.wav" ||
  fail "ffmpeg could not make the fixture"
cp "$tmp/beat.wav" "$tmp/bare.wav" # the same sound with no sections beside it
printf '%s\n' 'ms_per_bar 1600' 'section quiet bar 0' 'section on bar 1' 'section off bar 3' \
  'section bare bar 4' 'section end bar 5' >"$tmp/beat.txt"
# Patterns start 8 ms after a frame, so their rows sit on frames (see the
# presentation's script on a UsePattern's first row).
cat >"$tmp/script.txt" <<EOF
Define _MUSIC_DIR=$tmp/
LoadMusic beat.wav 150 4
DefinePattern 0 .x..
DefinePattern 1 ...x
=500 Trig scene.7.bool.4
=1508 UsePattern 0
=4708 UsePattern 1
#3.2 Trig scene.2.bool.2
=6350 DisablePattern
End #5
EOF
printf '%s\n' "Define _MUSIC_DIR=$tmp/" 'LoadMusic beat.wav 150 4' \
  '#1 Fade scene.1.dbl.0 from 0' >"$tmp/broken.txt"

# Each pulse as the trace shows it: time, kind, on a kick (within a frame) or off.
expected_pulses='500 trig:scene.7.bool.4 off
1600 sync on
2000 sync on
2400 sync on
2800 sync on
3200 sync on
3600 sync on
4000 sync on
4400 sync on
5000 sync off
5400 sync off
5600 trig:scene.2.bool.2 on
5800 sync off
6200 sync off'
summary_lines='pulses: 14 (12 sync, 2 trig)
within one frame (16.7 ms) of an onset: 9 of 14, 64.3%'
section_lines='quiet 0 0 1 0
on 1 8 8 8
off 3 4 5 1
bare 4 4 0 0
sections with kicks but no pulses: bare'

# name | arguments | status | lines the output must hold, whitespace squeezed
cases=(
  "listing|$tmp/script.txt|0|music: $tmp/beat.wav, 16 kick onsets (latency 3 ms taken off)
$summary_lines
$section_lines"
  "no sections beside the music|--summary --music $tmp/bare.wav $tmp/script.txt|0|$summary_lines
sections: none (no .txt with \"section NAME bar N\" lines beside the music)"
  "a script that does not load|$tmp/broken.txt|2|sync-check: $tmp/broken.txt does not load"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name args status lines <<<"${entry%%$'\n'*}"
  lines="${entry#*|*|*|}"
  # shellcheck disable=SC2086 # the arguments are words without spaces
  tools/sync-check.sh --demo "$demo" $args >"$tmp/out" 2>"$tmp/err"
  got=$?
  [ "$got" = "$status" ] || { cat "$tmp/err"; fail "$name: status $got, not $status"; }
  cat "$tmp/out" "$tmp/err" | tr -s ' ' | sed 's/^ //' >"$tmp/squeezed"
  while IFS= read -r line; do
    [ -z "$line" ] || grep -qxF -- "$line" "$tmp/squeezed" ||
      { cat "$tmp/out"; fail "$name: no line '$line'"; }
  done <<<"$lines"
done

tools/sync-check.sh --demo "$demo" "$tmp/script.txt" >"$tmp/out" 2>&1 || fail "listing failed"
# The listing: every pulse at its frame, and for those on a kick, the onset
# aubio found (less the latency) within 5 ms of the kick's true time.
awk 'NF >= 6 && $1 ~ /^[0-9]+$/ {
       print $1, $3, ($NF == "off" ? "off" : "on")
       if ($NF != "off" && (($5 - $1) > 5 || ($1 - $5) > 5)) bad = bad " " $1
     }
     END { if (bad != "") print "onsets far from the kicks at:" bad }' "$tmp/out" >"$tmp/pulses"
[ "$(cat "$tmp/pulses")" = "$expected_pulses" ] ||
  { diff <(echo "$expected_pulses") "$tmp/pulses"; fail "the pulses listed differ"; }
echo "ok"
