#!/usr/bin/env bash
# Sets everything up and plays the presentation from the repository root, so
# that data/ resolves. Extra arguments go to the demo (see demo --help).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
# Making a video or writing frames off-screen needs no screen; playing does.
needs_screen=yes
for arg in "$@"; do
  case "$arg" in --capture|--headless|--check|--trace|--help|-h) needs_screen=no ;; esac
done
if [ "$needs_screen" = yes ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found (DISPLAY is not set); the presentation needs a screen." >&2
  echo "play: make a video of it instead: tools/play.sh --capture night.mp4" >&2
  echo "play: or run it under Xvfb: xvfb-run -a build/demo --batch" >&2
  exit 1
fi
exec build/demo "$@"
