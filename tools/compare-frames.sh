#!/usr/bin/env bash
# Draws the same frames with two builds of the program and compares them,
# frame by frame: for checking that a change to the drawing keeps every
# frame. Off-screen (no display needed), at a fixed step, over the whole
# presentation unless --start and --end narrow it.
#
#   tools/compare-frames.sh OLD_DEMO NEW_DEMO [DEMO OPTIONS...]
#   tools/compare-frames.sh ../old/build/demo build/demo --start '#32' --end '#40'
#
# STEP (default 40) is the step in milliseconds, KEEP=DIR keeps the frames in
# DIR/old and DIR/new, ALLOW=N lets a channel differ by up to N (default 0).
# Prints the frames that differ and a summary; status 0 when every frame is
# within ALLOW, 1 otherwise. Uses build/compare_frames (tools/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
old="$1"
new="$2"
shift 2
compare=build/compare_frames
[ -x "$compare" ] || { echo "compare-frames: $compare is missing: run tools/setup.sh" >&2; exit 2; }
for demo in "$old" "$new"; do
  [ -x "$demo" ] || { echo "compare-frames: $demo is not a program" >&2; exit 2; }
done

if [ -n "${KEEP:-}" ]; then
  work="$KEEP"
  mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi

for side in old new; do
  demo="$old"
  [ "$side" = new ] && demo="$new"
  echo "compare-frames: drawing with $demo" >&2
  "$demo" --headless --fixed-step "${STEP:-40}" --frames-to "$work/$side" "$@" >/dev/null
done
"$compare" "$work/old" "$work/new" "${ALLOW:-0}"
