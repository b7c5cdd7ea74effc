# Shared steps of the end-to-end scripts: they run the demo binary under an
# X display of their own, find its window, and wait for it.
# Every wait has a deadline in seconds, generous enough for a busy machine;
# a run that goes well never waits that long.
WAIT_SECONDS=60
# The script's own arguments (sourced without arguments, this file sees them).
E2E_SCRIPT_ARGS=("$@")

# Needs the display the test command provides, then runs the rest of the
# script again under an X server of its own: scripts run side by side, and a
# window of one must never take the keyboard focus another one waits for.
require_display() {
  [ -n "${DISPLAY:-}" ] || { echo "no display; run under xvfb-run"; exit 77; }
  export SDL_AUDIODRIVER=dummy
  if [ -z "${E2E_OWN_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    local auth status
    auth=$(mktemp)
    # Servers are numbered from a random start, so that two scripts starting
    # together do not both reach for the same free number.
    E2E_OWN_DISPLAY=1 xvfb-run -a -n $((100 + RANDOM % 800)) -f "$auth" \
      -s "-screen 0 1024x768x24" bash "$0" "${E2E_SCRIPT_ARGS[@]}"
    status=$?
    rm -f "$auth"
    exit "$status"
  fi
}

# Starts the demo in the background with the given arguments. Its output goes
# to $tmp/stdout and $tmp/stderr, never to the test's own output (a demo left
# running must not keep the test runner waiting on that pipe), and it is
# killed outright whenever the script ends.
start_demo() {
  tmp=$(mktemp -d)
  "$@" >"$tmp/stdout" 2>"$tmp/stderr" &
  pid=$!
  trap 'kill -KILL "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
}

# Runs the command every tenth of a second until it succeeds; fails after
# WAIT_SECONDS.
wait_until() {
  local deadline=$((SECONDS + WAIT_SECONDS))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# The demo's own window (by process), once it is visible; empty on timeout.
find_demo_window() {
  timeout "$WAIT_SECONDS" xdotool search --sync --onlyvisible --pid "$1" \
    --name '^(Demo|Position: .*)$' | head -n 1
}

has_focus() { [ "$(timeout 5 xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
shows_position() {
  case "$(timeout 5 xdotool getwindowname "$1" 2>/dev/null)" in "Position: #"*) return 0 ;; esac
  return 1
}
has_ended() { ! kill -0 "$1" 2>/dev/null; }

# Until window $1 holds the keyboard focus.
wait_for_focus() { wait_until has_focus "$1"; }

# Keys pressed and released while the demo loads do not count: wait until
# the caption shows that playback runs.
wait_for_playback() { wait_until shows_position "$1"; }

# Until the process has ended; fails when it is still running.
wait_for_exit() { wait_until has_ended "$1"; }

# Holds Escape down until the demo has ended, then lets it go. The demo looks
# at which keys are down once per frame, so a tap shorter than a frame (on a
# busy machine a frame can take long) could come and go unseen.
hold_escape_until_exit() {
  timeout 5 xdotool keydown Escape
  wait_for_exit "$1"
  local ended=$?
  timeout 5 xdotool keyup Escape
  return $ended
}

# Status 0 and an empty stderr file, or a failure message.
expect_clean_exit() {
  local status="$1" stderr="$2"
  [ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; cat "$stderr"; exit 1; }
  [ ! -s "$stderr" ] || { echo "FAIL: stderr not empty:"; cat "$stderr"; exit 1; }
}
