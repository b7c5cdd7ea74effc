#!/usr/bin/env bash
# Makes one video of a presentation from segments captured side by side, by
# GNU parallel, on this machine's cores or on other machines over ssh, then
# joins them without re-encoding the pictures. The segments are cut at bar
# boundaries; each starts exactly where the one before ends (a run started
# later is brought there as a run from the start would be), so the joined
# video has the frames, the length and the sound of one capture of the same
# range (the sound encoded once more, from the segments' own).
#
#   tools/capture-farm.sh OUT [--jobs N] [--segments N]
#                         [--sshlogin HOSTS | --slf FILE] [--demo PROGRAM]
#                         [--start '#BAR'] [--end '#BAR'] [--fps N] [--size WxH] [PROJECT]
#
#   tools/capture-farm.sh night.mp4 --jobs 2
#   tools/capture-farm.sh night-4k.mp4 --size 3840x2160 --sshlogin 8/alpha,8/beta mine
#
# --jobs N      segments captured at once on each machine (default: its cores)
# --segments N  how many segments (default: --jobs, times the machines)
# --sshlogin, --slf
#               other machines, as GNU parallel takes them; each needs the
#               demo program installed (--demo names it there, default
#               "demo"); the project folder is sent over and each segment
#               brought back
# OUT is written only when every segment was made; a failed segment ends the
# run with its log, and no OUT is left.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fail() { echo "capture-farm: $*" >&2; exit 1; }
[ $# -ge 1 ] && [ "${1#-}" = "$1" ] || fail "usage: tools/capture-farm.sh OUT [options] [PROJECT] (see the file's head)"
out="$1"
shift
jobs=""
segments=""
remote=()
demo=""
start=""
end=""
passed=()
project=""
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    --segments) segments="$2"; shift 2 ;;
    --sshlogin | --slf) remote+=("$1" "$2"); shift 2 ;;
    --demo) demo="$2"; shift 2 ;;
    --start) start="$2"; shift 2 ;;
    --end) end="$2"; shift 2 ;;
    --fps | --size) passed+=("$1" "$2"); shift 2 ;;
    --headless) passed+=("$1"); shift ;;
    -*) fail "unknown option $1" ;;
    *) [ -z "$project" ] || fail "one project at a time: $project and $1"; project="$1"; shift ;;
  esac
done
bar_of() { # '#BAR' -> BAR
  case "$1" in
    '#'*) [[ "${1#\#}" =~ ^[0-9]+$ ]] && echo "${1#\#}" && return ;;
  esac
  fail "$2 takes a bar, such as --start '#16' (quoted, so that the shell keeps the '#')"
}
command -v parallel >/dev/null || fail "GNU parallel is not installed (Debian package parallel)"
local_demo="${demo:-$root/build/demo}"
[ -x "$local_demo" ] || local_demo="$(command -v demo || true)"
[ -n "$local_demo" ] || fail "no demo program: build it (tools/setup.sh) or name it with --demo"
# Without a project: this folder's, or else the presentation in the source tree.
if [ -z "$project" ]; then
  project="."
  [ -d data ] || project="$root"
fi
project="$(cd "$project" 2>/dev/null && pwd)" || fail "no project folder $project"
[ -f "$project/data/script.txt" ] || fail "$project: not a project (no data/script.txt)"

# The range in bars, and the script's end in milliseconds when no --end is
# given: the first frame of a trace, at 1 ms steps from a second before it,
# that reaches the end.
first_bar=0
[ -z "$start" ] || first_bar=$(bar_of "$start" --start)
end_option=()
if [ -n "$end" ]; then
  last_bar=$(bar_of "$end" --end)
  end_option=(--end "$end")
else
  last=$("$local_demo" --trace "$project" --dt 1000 --scenes 0 | tail -n 1)
  seconds=$(sed -n 's/.*"now":\([0-9]*\).*/\1/p' <<<"$last")
  last=$("$local_demo" --trace "$project" --dt "$((seconds > 1000 ? seconds - 1000 : 0)),1" --scenes 0 |
    tail -n 1)
  end_ms=$(sed -n 's/.*"now":\([0-9]*\).*/\1/p' <<<"$last")
  last_bar=$(sed -n 's/.*"title":"Position: #\([0-9]*\).*/\1/p' <<<"$last")
  [ -n "$end_ms" ] && [ -n "$last_bar" ] || fail "cannot find where $project ends (demo --trace)"
  end_option=(--end "=$end_ms")
fi
[ "$last_bar" -gt "$first_bar" ] || fail "nothing to capture from bar $first_bar to bar $last_bar"

machines=1
[ ${#remote[@]} -eq 0 ] || machines=$(parallel "${remote[@]}" --number-of-sshlogins 2>/dev/null || echo 1)
[ -n "$jobs" ] || jobs=$(nproc)
[ -n "$segments" ] || segments=$((jobs * machines))
bars=$((last_bar - first_bar))
[ "$segments" -le "$bars" ] || segments=$bars

work=$(mktemp -d "${TMPDIR:-/tmp}/capture-farm.XXXXXX")
trap 'rm -rf "$work"' EXIT
# One line a segment: its number, its start and its end, as demo takes them.
for ((k = 0; k < segments; ++k)); do
  from=$((first_bar + k * bars / segments))
  to=$((first_bar + (k + 1) * bars / segments))
  if [ $((k + 1)) -lt "$segments" ]; then
    printf '%03d #%d #%d\n' "$k" "$from" "$to"
  else
    printf '%03d #%d %s\n' "$k" "$from" "${end_option[1]}"
  fi
done >"$work/segments"

# Each segment's log is kept; a failed one ends the run and is shown.
capture=("${demo:-$local_demo}" --capture part-{1}.mp4 --start {2} --end {3} "${passed[@]}")
if [ ${#remote[@]} -eq 0 ]; then
  (cd "$work" && parallel --halt now,fail=1 --jobs "$jobs" --colsep ' ' \
    "${capture[@]}" "$project" '>' log-{1}.txt '2>&1' :::: segments) ||
    { cat "$work"/log-*.txt >&2; fail "a segment failed; no $out written"; }
else
  # The project goes to each machine once; segments come back here.
  (cd "$(dirname "$project")" && parallel --halt now,fail=1 --jobs "$jobs" --colsep ' ' \
    "${remote[@]}" --basefile "$(basename "$project")" --return part-{1}.mp4 --return log-{1}.txt \
    --cleanup "${capture[@]}" "$(basename "$project")" '>' log-{1}.txt '2>&1' \
    :::: "$work/segments" && mv part-*.mp4 log-*.txt "$work/") ||
    { cat "$work"/log-*.txt >&2 2>/dev/null; fail "a segment failed; no $out written"; }
fi

# Joined by FFmpeg: the pictures copied (no second encoding), from copies
# without sound so that no segment's sound shifts them. Each segment's sound
# is exactly as long as its pictures once the encoder's padding at its end
# is cut, so the sound is those pieces end to end, encoded once more as one
# track: as long as the pictures, with no gap or overlap at a join.
fps=60
for ((k = 0; k < ${#passed[@]}; ++k)); do [ "${passed[k]}" != --fps ] || fps="${passed[k + 1]}"; done
inputs=()
pieces=""
labels=""
n=0
for part in "$work"/part-*.mp4; do
  ffmpeg -v error -nostdin -i "$part" -an -c copy "${part%.mp4}-pictures.mp4" ||
    fail "FFmpeg could not read $part; no $out written"
  frames=$(ffprobe -v error -count_packets -select_streams v:0 -show_entries stream=nb_read_packets \
    -of csv=p=0 "$part")
  # Each piece lasts exactly its frames, so that the next one's pictures
  # start on the frame grid.
  printf "file '%s'\nduration %s\n" "${part%.mp4}-pictures.mp4" \
    "$(awk -v f="$frames" -v r="$fps" 'BEGIN { printf "%.9f", f / r }')" >>"$work/pictures.txt"
  n=$((n + 1))
  inputs+=(-i "$part")
  pieces+="[$n:a]atrim=end_sample=$((frames * 44100 / fps)),asetpts=PTS-STARTPTS[a$n];"
  labels+="[a$n]"
done
ffmpeg -v error -nostdin -f concat -safe 0 -i "$work/pictures.txt" "${inputs[@]}" \
  -filter_complex "${pieces}${labels}concat=n=$n:v=0:a=1[sound]" -map 0:v -map '[sound]' \
  -c:v copy -c:a aac -b:a 192k "$work/joined.${out##*.}" ||
  fail "FFmpeg could not join the segments; no $out written"
mv "$work/joined.${out##*.}" "$out"
echo "capture-farm: wrote $out from $segments segments (bars $first_bar to $last_bar)"
