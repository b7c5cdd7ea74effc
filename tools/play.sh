#!/usr/bin/env bash
# Sets everything up and plays the presentation from the repository root, so
# that data/ resolves. Extra arguments go to the demo (see demo --help).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found (DISPLAY is not set); the presentation needs a screen." >&2
  echo "play: run it from a desktop session, or under Xvfb: xvfb-run -a build/demo --batch" >&2
  exit 1
fi
exec build/demo "$@"
