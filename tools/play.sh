#!/usr/bin/env bash
# Sets everything up, builds only what playing and installing need (the
# program, its manual page and the presentation's material), and runs the
# program from where you stand: with no project named it plays the project
# found from here (this folder's, or the nearest one above) or, where there
# is none, the presentation in the source tree. Arguments go to the demo
# (see demo --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(cd "$root" && BUILD_TARGETS="demo assets manual" tools/setup.sh)
# Making a video, writing frames off-screen and the authoring tools need no
# screen; playing does.
needs_screen=yes
for arg in "$@"; do
  case "$arg" in
    --capture | --headless | --check | --trace | --timeline-image | --help | -h | --version | --new)
      needs_screen=no ;;
  esac
done
if [ "$needs_screen" = yes ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found (DISPLAY is not set); the presentation needs a screen." >&2
  echo "play: make a video of it instead: tools/play.sh --capture night.mp4" >&2
  echo "play: or run it under Xvfb: xvfb-run -a tools/play.sh --batch" >&2
  exit 1
fi
exec "$root/build/demo" "$@"
