#!/usr/bin/env bash
# The presentation itself (data/script.txt): the checker has nothing to say
# about it; no bar of it shows a black screen, and the run that shows them
# ends with status 0 and not a word on stderr; and its pulses sit on the
# music's kicks, as tools/sync-check.sh measures them. (The test command
# also plays it whole at a fixed step under the sanitizers, with every GL
# error reported: that run must end cleanly too.)
set -u
source "$(dirname "$0")/lib.bash"
demo="$1"
require_display
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$demo" --check --strict data/script.txt >"$tmp/check" 2>&1 || fail "--check --strict: status $?: $(cat "$tmp/check")"
[ ! -s "$tmp/check" ] || fail "--check has something to say: $(cat "$tmp/check")"

# One frame a bar from the timeline's start (no loading screen): frame B
# shows bar B. The end (bar 76) is black; every bar before it shows something.
"$demo" --headless --start '#0' --fixed-step 1920 --frames-to "$tmp/bars" 2>"$tmp/stderr"
expect_clean_exit $? "$tmp/stderr"
# One ImageMagick run measures all the frames: a run for each takes twice as long.
frames=()
for bar in $(seq 1 75); do frames+=("$(printf '%s/bars/%06d.png' "$tmp" "$bar")"); done
convert "${frames[@]}" -colorspace Gray -format '%[fx:mean*255]\n' info: >"$tmp/means" ||
  fail "a bar has no frame"
bar=0
while read -r mean; do
  bar=$((bar + 1))
  awk -v m="$mean" 'BEGIN { exit !(m >= 2) }' || fail "bar $bar is black (mean grey $mean)"
done <"$tmp/means"
[ "$bar" = 75 ] || fail "$bar bars measured, not 75"

if command -v aubioonset >/dev/null 2>&1 && command -v ffmpeg >/dev/null 2>&1; then
  summary=$(tools/sync-check.sh --demo "$demo" --summary) || fail "sync-check: status $?"
  echo "$summary"
  share=$(sed -n 's/^within one frame .*, \([0-9.]*\)%$/\1/p' <<<"$summary")
  [ -n "$share" ] || fail "no share in the summary"
  awk -v s="$share" 'BEGIN { exit !(s >= 95) }' || fail "only $share% of the pulses on a kick"
  grep -qx 'sections with kicks but no pulses: none' <<<"$summary" ||
    fail "a section with kicks has no pulses"
else
  echo "aubioonset or ffmpeg missing: the sync is not measured"
fi
echo "ok"
