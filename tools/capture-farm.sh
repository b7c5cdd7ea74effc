#!/usr/bin/env bash
# Makes one video of a presentation from segments captured side by side by
# GNU parallel on other machines over ssh, then joins them with FFmpeg
# without encoding the pictures again. The segments are cut at bar lines
# inside the range, the first and the last taking its exact start and end;
# each starts exactly where the one before ends (a run started later is
# brought there as a run from the start would be), so the joined video has
# the frames, the length and the sound of one capture of the same range
# (the sound encoded once more, from the segments' own). On this machine
# alone it makes one capture: a capture keeps every core busy by itself.
# Installed as demo-capture-farm; `--help` says how to use it.
set -euo pipefail

me="$(basename "$0" .sh)"
say() { printf '%s: %s\n' "$me" "$*" >&2; }
fail() { say "$*"; exit 1; }
refuse() { say "$*"; printf "Try '%s --help'.\n" "$me" >&2; exit 2; }

usage() {
  cat <<EOF
Usage: $me OUT [OPTIONS] [PROJECT]
Makes the video OUT (.mp4, .mkv or .mov) of a presentation as demo --capture
does, from segments captured side by side on other machines over ssh, then
joined without encoding the pictures again. PROJECT is a folder that holds
data/script.txt (default: the current folder's project, or else the
presentation that comes with demo).

It pays with several machines. One capture keeps every core of its machine
busy by itself (drawing, converting and encoding), so segments side by side
on one machine are slower than one capture: on this machine alone the tool
makes one capture, unless --segments asks for more.

  --sshlogin HOSTS  machines to capture on, as GNU parallel takes them
                    (alpha,user@beta; ':' is this machine); may be repeated
  --slf FILE        the same from a file, a machine a line
  --demo PROGRAM    the demo program on those machines (default: demo on
                    their PATH; here: the one built beside this tool, or on
                    PATH)
  --jobs N          segments captured at once on each machine (default 1)
  --segments N      how many segments, 1 to 999 (default: --jobs times the
                    machines; 1 on this machine alone)
  --start TIME      begin at TIME: =MS or '#BAR.BEAT', quoted so that the
                    shell keeps the '#' (default: the start)
  --end TIME        stop at TIME (default: the script's end)
  --fps N           frames per second, 1 to 240 (default 60)
  --size WxH        the video's size (default 800x600)
  --headless        passed to each capture (see demo --help)
  --help            show this text
An option's value may also follow it after '=' (--jobs=2).

The segments are cut at bar lines inside the range, and each starts exactly
where the one before ends: the video has the frames, the length and the
sound of one capture of the range. A line says when each segment starts and
when it is done. OUT is written only when every segment was made; a failed
segment ends the run with its log.

Every machine needs demo, rsync and an ssh login that asks no password. The
project folder is sent to each machine once, each segment comes back, and
nothing of the run is left there. ssh runs as GNU parallel runs it:
PARALLEL_SSH names another command (PARALLEL_SSH='ssh -F farm.conf').

Examples:
  $me night.mp4 --sshlogin alpha,beta,gamma
  $me night-4k.mp4 --size 3840x2160 --slf hosts.txt mine
  $me part.mp4 --start '#16' --end '#32.2' --sshlogin alpha,: --segments 8

Exit status: 0 when OUT was written, 1 when it was not, 2 for a command line
it cannot use.
EOF
}

is_count() { [[ "$1" =~ ^[1-9][0-9]{0,2}$ ]]; }
is_time() { [[ "$1" =~ ^=[0-9]+$ || "$1" =~ ^#[0-9]+(\.[0-9]+){0,2}$ ]]; }
time_error() {
  local text="$1 needs a time: =MS or '#BAR.BEAT'"
  [[ -n "${2:-}" && ! "$2" =~ ^[0-9] ]] || text+=" (quote a bar, or the shell drops its '#': $1 '#16')"
  refuse "$text"
}
needs() { # what an option's value must be
  case "$1" in
    --jobs) echo "a number of segments at once on each machine, such as --jobs 2" ;;
    --segments) echo "a number of segments from 1 to 999, such as --segments 8" ;;
    --sshlogin) echo "machines, as GNU parallel takes them, such as --sshlogin alpha,beta" ;;
    --slf) echo "a file that names a machine a line" ;;
    --demo) echo "the demo program's name or path on the machines" ;;
    --fps) echo "a number of frames per second from 1 to 240" ;;
    --size) echo "WxH, such as --size 1920x1080" ;;
  esac
}

out=""
project=""
jobs=""
segments=""
demo=""
start=""
end=""
fps=60
logins=()
slf=()
passed=()
positional=()
while [ $# -gt 0 ]; do
  arg="$1"
  shift
  value=""
  inline=false
  case "$arg" in
    --*=*) value="${arg#*=}" arg="${arg%%=*}" inline=true ;;
  esac
  case "$arg" in
    -h | --help | --headless)
      ! $inline || refuse "$arg takes no value"
      if [ "$arg" = --headless ]; then passed+=(--headless); else usage; exit 0; fi
      ;;
    --jobs | --segments | --sshlogin | --slf | --demo | --start | --end | --fps | --size)
      if ! $inline; then
        if [ $# -eq 0 ]; then
          case "$arg" in --start | --end) time_error "$arg" ;; esac
          refuse "$arg needs $(needs "$arg")"
        fi
        value="$1"
        shift
      fi
      case "$arg" in
        --jobs | --segments) is_count "$value" || refuse "$arg needs $(needs "$arg"), not '$value'" ;;
        --start | --end) is_time "$value" || time_error "$arg" "$value" ;;
        --fps)
          [[ "$value" =~ ^[1-9][0-9]{0,2}$ ]] && [ "$value" -le 240 ] ||
            refuse "--fps needs $(needs --fps), not '$value'"
          ;;
        --size) [[ "$value" =~ ^[1-9][0-9]{0,4}x[1-9][0-9]{0,4}$ ]] || refuse "--size needs $(needs --size), not '$value'" ;;
        *) [ -n "$value" ] || refuse "$arg needs $(needs "$arg")" ;;
      esac
      case "$arg" in
        --jobs) jobs="$value" ;;
        --segments) segments="$value" ;;
        --sshlogin) logins+=("$value") ;;
        --slf) slf+=("$value") ;;
        --demo) demo="$value" ;;
        --start) start="$value" ;;
        --end) end="$value" ;;
        --fps)
          fps="$value"
          passed+=(--fps "$value")
          ;;
        --size) passed+=(--size "$value") ;;
      esac
      ;;
    --) positional+=("$@"); break ;;
    -?*) refuse "unknown option $arg" ;;
    *) positional+=("$arg") ;;
  esac
done
[ ${#positional[@]} -gt 0 ] || refuse "no video named: give OUT, such as night.mp4"
out="${positional[0]}"
[ ${#positional[@]} -lt 2 ] || project="${positional[1]}"
[ ${#positional[@]} -lt 3 ] || refuse "one project at a time: ${positional[1]} and ${positional[2]}"
ext="${out##*.}"
case "$out" in
  *.mp4 | *.mkv | *.mov) ;;
  *) refuse "$out: a video ends in .mp4, .mkv or .mov" ;;
esac

# The machines: each --sshlogin's list and each --slf file's lines, counted
# once each whatever their number of cores ('8/alpha' is alpha).
remote=()
machines=()
for list in "${logins[@]}"; do
  remote+=(--sshlogin "$list")
  IFS=, read -r -a names <<<"$list"
  machines+=("${names[@]}")
done
for file in "${slf[@]}"; do
  [ -f "$file" ] && [ -r "$file" ] || fail "no file $file (--slf)"
  remote+=(--slf "$file")
  while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in '' | '#'*) ;; *) machines+=("$line") ;; esac
  done <"$file"
done
if [ ${#remote[@]} -gt 0 ]; then
  machine_count=$(printf '%s\n' "${machines[@]}" | sed 's|^[0-9]*/||' | sort -u | grep -c .) ||
    fail "no machines in ${slf[*]} (--slf)"
fi
jobs="${jobs:-1}"

# The demo program here (for the range and the check, and for segments made
# on this machine alone): the one --demo names, else the one built beside
# this tool in the source tree, else demo on PATH.
here="$(cd "$(dirname "$0")" && pwd)"
local_demo=""
if [ -n "$demo" ] && command -v "$demo" >/dev/null; then
  local_demo="$(command -v "$demo")"
elif [ -f "$here/../CMakeLists.txt" ] && [ -x "$here/../build/demo" ]; then
  local_demo="$here/../build/demo"
elif command -v demo >/dev/null; then
  local_demo="$(command -v demo)"
fi
[ -n "$local_demo" ] || fail "no demo program here: build it (tools/setup.sh), install it, or name it with --demo"
local_demo="$(cd "$(dirname "$local_demo")" && pwd)/$(basename "$local_demo")"

# Without a project: the one this folder is in (this folder's or the nearest
# above, as demo finds it), or else the one that comes with demo (installed
# beside it, or the source tree's).
if [ -z "$project" ]; then
  above="$PWD"
  while [ ! -f "$above/data/script.txt" ] && [ "$above" != / ]; do above="$(dirname "$above")"; done
  if [ -f "$above/data/script.txt" ]; then
    project="$above"
  elif [ -f "$(dirname "$local_demo")/../share/demo/data/script.txt" ]; then
    project="$(dirname "$local_demo")/../share/demo"
  elif [ -f "$here/../CMakeLists.txt" ] && [ -f "$here/../data/script.txt" ]; then
    project="$here/.."
  else
    fail "no project here: name a folder that holds data/script.txt"
  fi
fi
[ -d "$project" ] || fail "no project folder $project"
project="$(cd "$project" && pwd)"
[ -f "$project/data/script.txt" ] || fail "$project: not a project (no data/script.txt)"
out_dir="$(dirname "$out")"
[ -d "$out_dir" ] && [ -w "$out_dir" ] || fail "cannot write $out: no folder $out_dir to write in"

# On this machine alone, one capture as demo makes it, with its own
# progress: it keeps every core busy by itself, and segments side by side
# would only add their starts and the join (8 bars at 800x600 on two
# cores: 13.2 s as one capture, 15.6 s as two segments side by side).
if [ ${#remote[@]} -eq 0 ] && [ "${segments:-1}" -eq 1 ]; then
  [ -n "$segments" ] ||
    say "one capture: it keeps this machine's $(nproc) cores busy by itself; segments pay on several machines (--sshlogin)"
  part=$(mktemp --suffix=".$ext" "$out_dir/.capture-farm.XXXXXX")
  trap 'rm -f "$part"' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  range=()
  [ -z "$start" ] || range+=(--start "$start")
  [ -z "$end" ] || range+=(--end "$end")
  "$local_demo" --capture "$part" "${range[@]}" "${passed[@]}" "$project" ||
    fail "the capture failed; no $out written"
  mv -f "$part" "$out"
  say "wrote $out from one capture in $SECONDS s"
  exit 0
fi

# A project with problems makes no video: said here, before any machine
# starts on it.
if ! problems=$("$local_demo" --check "$project" 2>&1 >/dev/null); then
  printf '%s\n' "$problems" >&2
  fail "$project has problems (above): mend them, or see demo --check; no $out written"
fi

# What a time stands for in the project, in milliseconds, as demo reads it:
# a run from a time to that same time is refused before anything starts,
# with the time in milliseconds.
ms_of() {
  local said ms
  said=$("$local_demo" --headless --stats --start "$1" --end "$1" "$project" 2>&1 >/dev/null || true)
  ms=$(sed -n 's/.*nothing to play: --start .* (\([0-9]*\) ms) is not before --end .*/\1/p' <<<"$said")
  [ -n "$ms" ] || fail "cannot read the time $1 in $project: $said"
  echo "$ms"
}
said=$("$local_demo" --headless --stats --start =2147483647 "$project" 2>&1 >/dev/null || true)
script_end=$(sed -n "s/.*at or past the script's end (\([0-9]*\) ms).*/\1/p" <<<"$said")
[ -n "$script_end" ] || fail "cannot find where $project ends: $said"
first_start="${start:-=0}"
last_end="${end:-=$script_end}"
start_ms=$(ms_of "$first_start")
end_ms=$(ms_of "$last_end")
[ "$end_ms" -le "$script_end" ] || end_ms=$script_end
if [ "$start_ms" -ge "$end_ms" ]; then
  [ -z "$end" ] || [ "$end_ms" -eq "$script_end" ] ||
    fail "nothing to capture: --start $first_start ($start_ms ms) is not before --end $end ($end_ms ms)"
  fail "nothing to capture: --start $first_start ($start_ms ms) is at or past the script's end ($script_end ms)"
fi
ten_thousand_bars=$(ms_of '#10000')

segments="${segments:-$((machine_count * jobs))}"
[ "$segments" -le 999 ] || segments=999

# The cuts: bar lines inside the range, at least two frames from its ends
# and spread evenly; fewer segments when the range has fewer bar lines.
cuts=$(awk -v s="$start_ms" -v e="$end_ms" -v bars="$ten_thousand_bars" -v n="$segments" -v fps="$fps" 'BEGIN {
  per_bar = bars / 10000
  margin = 2000 / fps
  m = 0
  for (b = int(s / per_bar); b * per_bar < e; ++b) {
    t = int(b * per_bar)
    if (t >= s + margin && t <= e - margin)
      inside[m++] = b
  }
  if (n > m + 1)
    n = m + 1
  for (k = 1; k < n; ++k)
    print inside[int(k * (m + 1) / n + 0.5) - 1]
}')
bounds=("$first_start")
for bar in $cuts; do bounds+=("#$bar"); done
bounds+=("$last_end")
count=$((${#bounds[@]} - 1))
[ "$count" -eq "$segments" ] ||
  say "$count segments, not $segments: the range has $((count - 1)) bar lines to cut at"

# The run's files go beside OUT (the segments of a long 4K video are as
# large as it), in a folder of their own that goes when the run ends.
work=$(mktemp -d "$out_dir/.capture-farm.XXXXXX")
work="$(cd "$work" && pwd)"
remote_dir=""
cleanup() {
  if [ -n "$remote_dir" ]; then
    (cd "$work" && PARALLEL_SHELL=/bin/sh parallel --will-cite "${remote[@]}" --nonall \
      "rm -rf '$remote_dir'; rmdir .capture-farm 2>/dev/null; true" >/dev/null 2>&1) || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
started_at=$SECONDS

command -v parallel >/dev/null || fail "GNU parallel is not installed (Debian package parallel)"
if [ ${#remote[@]} -gt 0 ]; then
  command -v rsync >/dev/null ||
    fail "rsync is not installed (Debian package rsync): GNU parallel sends the project with it"
fi

# One line a segment: its number, its start and its end, as demo takes them.
for ((k = 0; k < count; ++k)); do
  printf '%03d\t%s\t%s\n' "$((k + 1))" "${bounds[k]}" "${bounds[k + 1]}"
done >"$work/segments"

# Each segment says on its standard output when it starts (and where), and
# when it is done, or its log and its status when it failed: the lines come
# back over ssh as they are written.
quote() { printf "'%s'" "${1//\'/\'\\\'\'}"; }
options=""
for word in "${passed[@]}"; do options+=" $(quote "$word")"; done
part_dir="$work"
settings=(--will-cite --halt 'now,fail=1' --jobs "$jobs" --line-buffer --colsep '\t')
if [ ${#remote[@]} -eq 0 ]; then
  program="$local_demo"
  project_word="$(quote "$project")"
else
  # Each machine works in a folder of its own under its home, removed at
  # the end; the project goes there once, and each segment comes back to
  # the same folder here, where segments run on this machine (':') work.
  program="${demo:-demo}"
  remote_dir=".capture-farm/$(uname -n)-$$-$RANDOM"
  part_dir="$work/$remote_dir"
  mkdir -p "$part_dir"
  name="$(basename "$project")"
  ln -s "$project" "$part_dir/$name"
  project_word="$(quote "$name")"
  settings+=("${remote[@]}" --workdir "$remote_dir" --basefile "$(dirname "$project")/./$name"
    --return "$part_dir/./part-{1}.mp4")
fi
job='echo started {1} "$(uname -n)"; if '"$(quote "$program")"' --capture part-{1}.mp4'
job+=' --start {2} --end {3}'"$options $project_word"' >log-{1}.txt 2>&1; then echo done {1};'
job+=' else s=$?; while IFS= read -r l; do printf "log %s %s\n" {1} "$l"; done <log-{1}.txt;'
job+=' echo failed {1} $s; exit $s; fi'

progress() {
  local line word k rest n what took finished=0
  declare -A began host
  while IFS= read -r line; do
    read -r word k rest <<<"$line"
    case "$word" in
      started | done | failed | log) [[ "$k" =~ ^[0-9]{3}$ ]] || word="" ;;
      *) word="" ;;
    esac
    if [ -n "$word" ]; then
      n=$((10#$k))
      what="segment $n of $count (${bounds[n - 1]} to ${bounds[n]})"
    fi
    case "$word" in
      started)
        began[$k]=$SECONDS
        host[$k]="$rest"
        say "$what started on $rest"
        ;;
      done)
        finished=$((finished + 1))
        took=$((SECONDS - ${began[$k]:-$SECONDS}))
        say "$what done on ${host[$k]:-?} in $took s ($finished of $count done)"
        ;;
      log)
        # The segment's own log, less its progress lines, shown when it is
        # the first to fail (the others were stopped, or failed alike).
        rest="${line#log "$k" }"
        [[ "$rest" =~ ^capture:\ +[0-9]+% ]] || printf '%s\n' "$rest" >>"$work/shown-$k.txt"
        ;;
      failed)
        if [ ! -e "$work/failed" ]; then
          cat "$work/shown-$k.txt" >&2 2>/dev/null || true
          echo "$what failed on ${host[$k]:-?} (status $rest)" >"$work/failed"
        fi
        ;;
      *) printf '%s\n' "$line" >&2 ;;
    esac
  done
}

where="on this machine"
[ ${#remote[@]} -eq 0 ] || where="on $machine_count machine$([ "$machine_count" -eq 1 ] || echo s)"
say "$count segments of $first_start to $last_end, $jobs at a time $where"
status=0
(cd "$work" && PARALLEL_SHELL=/bin/sh parallel "${settings[@]}" "$job" :::: "$work/segments" \
  2>"$work/parallel.log") | progress || status=$?
if [ "$status" -ne 0 ]; then
  [ -e "$work/failed" ] && fail "$(cat "$work/failed"); no $out written"
  cat "$work/parallel.log" >&2
  fail "GNU parallel failed (status $status, above); no $out written"
fi
for ((k = 1; k <= count; ++k)); do
  [ -s "$part_dir/part-$(printf '%03d' "$k").mp4" ] ||
    fail "segment $k of $count did not come back; no $out written"
done

# Joined by FFmpeg: the pictures copied (no second encoding), from copies
# without sound so that no segment's sound shifts them. Each segment's sound
# is exactly as long as its pictures once the encoder's padding at its end
# is cut, so the sound is those pieces end to end, encoded once more as one
# track: as long as the pictures, with no gap or overlap at a join.
say "joining $count segments"
inputs=()
pieces=""
labels=""
n=0
total=0
for ((k = 1; k <= count; ++k)); do
  part="$part_dir/part-$(printf '%03d' "$k").mp4"
  ffmpeg -v error -nostdin -i "$part" -an -c copy "${part%.mp4}-pictures.mp4" ||
    fail "FFmpeg could not read segment $k; no $out written"
  frames=$(ffprobe -v error -count_packets -select_streams v:0 -show_entries stream=nb_read_packets \
    -of csv=p=0 "$part")
  total=$((total + frames))
  # Each piece lasts exactly its frames, so that the next one's pictures
  # start on the frame grid.
  printf "file %s\nduration %s\n" "$(quote "${part%.mp4}-pictures.mp4")" \
    "$(awk -v f="$frames" -v r="$fps" 'BEGIN { printf "%.9f", f / r }')" >>"$work/pictures.txt"
  n=$((n + 1))
  inputs+=(-i "$part")
  pieces+="[$n:a]atrim=end_sample=$((frames * 44100 / fps)),asetpts=PTS-STARTPTS[a$n];"
  labels+="[a$n]"
done
ffmpeg -v error -nostdin -f concat -safe 0 -i "$work/pictures.txt" "${inputs[@]}" \
  -filter_complex "${pieces}${labels}concat=n=$n:v=0:a=1[sound]" -map 0:v -map '[sound]' \
  -c:v copy -c:a aac -b:a 192k "$work/joined.$ext" ||
  fail "FFmpeg could not join the segments; no $out written"
mv -f "$work/joined.$ext" "$out"
say "wrote $out: $total frames ($(awk -v f="$total" -v r="$fps" 'BEGIN { printf "%.2f", f / r }') s" \
  "at $fps fps) from $count segments in $((SECONDS - started_at)) s"
