# Shared steps of the end-to-end scripts: they run the demo binary under the
# X display the test command provides, find its window, and wait for it.

require_display() {
  [ -n "${DISPLAY:-}" ] || { echo "no display; run under xvfb-run"; exit 77; }
  export SDL_AUDIODRIVER=dummy
}

# The demo's own window (by process), once it is visible; empty after 30 s.
find_demo_window() {
  timeout 30 xdotool search --sync --onlyvisible --pid "$1" --name '^(Demo|Position: .*)$' |
    head -n 1
}

# Keys pressed and released while the demo loads do not count: wait until
# the caption shows that playback runs.
wait_for_playback() {
  for _ in $(seq 1 200); do
    case "$(xdotool getwindowname "$1" 2>/dev/null)" in "Position: #"*) return 0 ;; esac
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s for the process to end; fails when it is still running.
wait_for_exit() {
  for _ in $(seq 1 100); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Status 0 and an empty stderr file, or a failure message.
expect_clean_exit() {
  local status="$1" stderr="$2"
  [ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; cat "$stderr"; exit 1; }
  [ ! -s "$stderr" ] || { echo "FAIL: stderr not empty:"; cat "$stderr"; exit 1; }
}
