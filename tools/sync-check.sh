#!/usr/bin/env bash
# Sync check: do a script's pulses land on the music's kicks?
#
#   tools/sync-check.sh [OPTIONS] [SCRIPT]      (default data/script.txt)
#
# Run it from the folder that holds data/, as the demo. It plays SCRIPT with
# `demo --trace` at 60 frames a second (frame times 16, 17, 17 ms, over and
# over: frame k shows the timeline at floor(k * 1000 / 60) ms, as a 60 fps
# capture does) and collects its pulses:
#   - sync: a frame with a pattern pulse ("sync": true);
#   - trig: a flag of any scene (0 to 63) that is set for exactly one frame,
#     which is what `Trig` does (bool.10 counts only in frames without a
#     pattern pulse, as the patterns set it in every scene).
# It finds the kicks of the script's music with aubio: the music, mixed to
# mono and low-passed (three 120 Hz stages, so that only the kick drum's
# body is left), goes through `aubioonset` (high-frequency-content method,
# threshold 0.3). Each pulse is listed with its distance to the nearest kick
# onset, then a summary: the pulses, the share within one frame (1000/60 ms)
# of an onset, a line per section of the music (from the .txt beside it:
# "section NAME bar N", "ms_per_bar MS") and the sections with kicks but no
# pulses.
#
# The onsets' own latency: against the generator's known kick times (every
# beat of bars 8 to 71 but the break's, and bar 72's downbeat: 225 kicks in
# data/music/nightdrive.ogg) these onsets come 1.1 to 5.7 ms late, 3.3 ms
# at the median (the low-pass's delay and aubio's 256-sample hop), with no
# kick missed and no other onset. --latency (default 3) is taken off every
# onset time. A pulse is shown on the first frame at or after its time, so
# it trails its kick by 0 to 16 ms; taking the latency off makes the check
# stricter, not looser.
#
# Options:
#   --demo BIN       the program (default build/demo)
#   --music FILE     the music, instead of the script's LoadMusic file
#   --latency MS     taken off aubio's onset times (default 3)
#   --summary        only the summary, not every pulse
#
# Exit status 0 when the check ran (whatever it found), 2 when it could not
# (missing tool, script that does not load, music not found).
set -euo pipefail

demo=build/demo
music=
latency=3
summary_only=no
usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; }
die() { echo "sync-check: $*" >&2; exit 2; }

while [ $# -gt 0 ]; do
  case "$1" in
    --demo) [ $# -ge 2 ] || die "--demo needs a program"; demo="$2"; shift 2 ;;
    --music) [ $# -ge 2 ] || die "--music needs a file"; music="$2"; shift 2 ;;
    --latency) [ $# -ge 2 ] || die "--latency needs milliseconds"; latency="$2"; shift 2 ;;
    --summary) summary_only=yes; shift ;;
    -h|--help) usage; exit 0 ;;
    --) shift; break ;;
    -*) die "unknown option $1 (see --help)" ;;
    *) break ;;
  esac
done
[ $# -le 1 ] || die "one script at most (see --help)"
script="${1:-data/script.txt}"
[[ "$latency" =~ ^-?[0-9]+([.][0-9]+)?$ ]] || die "--latency takes milliseconds, not '$latency'"

command -v aubioonset >/dev/null 2>&1 ||
  die "aubioonset not found: install the Debian package aubio-tools (tools/setup.sh does)"
command -v ffmpeg >/dev/null 2>&1 || die "ffmpeg not found: install the Debian package ffmpeg"
[ -x "$demo" ] || die "no program at $demo (build it, or give --demo)"
[ -r "$script" ] || die "cannot read $script"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The music and the tempo, from the script's LoadMusic line, with the defines
# made before it applied as the program applies them (plain text, in the
# alphabetical order of the names).
awk '
  function replace_all(s, from, to,    out, at) {
    out = ""
    while (from != "" && (at = index(s, from)) > 0) {
      out = out substr(s, 1, at - 1) to
      s = substr(s, at + length(from))
    }
    return out s
  }
  function expand(s,    i) {
    for (i = 1; i <= count; ++i) s = replace_all(s, names[i], values[names[i]])
    return s
  }
  function define(name, value,    i, j) {
    if (!(name in values)) {
      names[++count] = name
      for (i = count; i > 1 && names[i - 1] > names[i]; --i) {
        j = names[i]; names[i] = names[i - 1]; names[i - 1] = j
      }
    }
    values[name] = value
  }
  /^[ \t]*\/\// { next }
  {
    line = expand($0)
    if (line ~ /^Define /) {
      body = substr(line, 8); at = index(body, "=")
      if (at > 1) { value = substr(body, at + 1); sub(/[ \t].*$/, "", value); define(substr(body, 1, at - 1), value) }
    } else if (line ~ /^LoadMusic /) {
      split(line, word, /[ \t]+/)
      if (!("_MUSIC_DIR" in values)) define("_MUSIC_DIR", "")
      print values["_MUSIC_DIR"] word[2] "\t" word[3] "\t" word[4]
    }
  }' "$script" | tail -n 1 >"$tmp/music"
IFS=$'\t' read -r script_music bpm beats_per_bar <"$tmp/music" || true
[ -n "$music" ] || music="$script_music"
[ -n "$music" ] || die "$script loads no music (give --music)"
[ -r "$music" ] || die "cannot read the music $music"
[[ "${bpm:-}" =~ ^[0-9]+([.][0-9]+)?$ ]] || bpm=0
[[ "${beats_per_bar:-}" =~ ^[0-9]+$ ]] || beats_per_bar=4
sections="${music%.*}.txt"
[ -r "$sections" ] || sections=/dev/null

# The end time, then the trace at 60 frames a second up to it.
"$demo" --trace "$script" --dt 1000 --scenes 0 >"$tmp/end" 2>"$tmp/err" ||
  { cat "$tmp/err" >&2; die "$script does not load"; }
end=$(tail -n 1 "$tmp/end" | sed -n 's/.*"now":\([0-9]*\).*/\1/p')
[ -n "$end" ] || die "the trace of $script is empty"
triples=$((end / 50 + 2))
dt=$(printf '16,17,17,%.0s' $(seq "$triples"))
"$demo" --trace "$script" --dt "${dt%,}" --scenes "$(seq -s, 0 63)" 2>"$tmp/err" |
  awk '
    {
      match($0, /"now":[0-9]+/); now = substr($0, RSTART + 6, RLENGTH - 6)
      sync = index($0, "\"sync\":true") > 0
      if (sync) print now "\tsync"
      s = $0; sub(/^.*"blocks":[{]/, "", s)
      while (match(s, /"[0-9]+":[{]/)) {
        scene = substr(s, RSTART + 1, RLENGTH - 4)
        s = substr(s, RSTART + RLENGTH)
        match(s, /"bool":[[][^]]*[]]/)
        n = split(substr(s, RSTART + 8, RLENGTH - 9), value, ",")
        s = substr(s, RSTART + RLENGTH)
        for (i = 1; i <= n; ++i) current[scene SUBSEP (i - 1)] = value[i]
      }
      # Trig: a flag up in the frame before and down again in this one.
      for (key in up) {
        if (current[key] == 0) {
          split(key, part, SUBSEP)
          print up[key] "\ttrig:scene." part[1] ".bool." part[2]
        }
        delete up[key]
      }
      for (key in current) {
        split(key, part, SUBSEP)
        # bool.10 is up in every scene on a pattern pulse; alone, it is a Trig.
        if (current[key] == 1 && flag[key] == 0 && (part[2] != 10 || !sync)) up[key] = now
        flag[key] = current[key]
      }
    }' | sort -s -n -k1,1 >"$tmp/pulses"
[ -s "$tmp/err" ] && { cat "$tmp/err" >&2; die "the trace of $script failed"; }

# The kicks.
ffmpeg -v error -nostdin -i "$music" -vn -ac 1 \
  -af "lowpass=f=120,lowpass=f=120,lowpass=f=120" -f wav "$tmp/low.wav" ||
  die "ffmpeg cannot read $music"
aubioonset -i "$tmp/low.wav" -O hfc -t 0.3 >"$tmp/onsets" 2>"$tmp/err" ||
  { cat "$tmp/err" >&2; die "aubioonset failed on $music"; }

awk -v latency="$latency" -v bpm="$bpm" -v beats="$beats_per_bar" -v list="$summary_only" \
    -v frame="$(awk 'BEGIN { printf "%.6f", 1000 / 60 }')" -v music="$music" '
  function position(ms,    bar, beat) {
    if (bpm <= 0) return "-"
    beat = ms / (60000 / bpm); bar = int(beat / beats + 1e-9)
    return sprintf("#%d.%g", bar, int((beat - bar * beats) * 100 + 0.5) / 100)
  }
  # A time within a frame before a section starts is on its first beat.
  function section_of(ms,    i, found) {
    found = 0
    for (i = 1; i <= nsections; ++i) if (ms >= start[i]) found = i
    return found
  }
  FILENAME == ARGV[1] {                      # the sections file
    if ($1 == "ms_per_bar") msPerBar = $2
    if ($1 == "section") { name[++nsections] = $2; startBar[nsections] = $4 }
    next
  }
  FILENAME == ARGV[2] { onset[++nonsets] = $1 * 1000 - latency; next }
  { pulseTime[++npulses] = $1; pulseKind[npulses] = substr($0, index($0, "\t") + 1) }
  END {
    if (msPerBar == "" && bpm > 0) msPerBar = 60000 / bpm * beats
    for (i = 1; i <= nsections; ++i) start[i] = startBar[i] * msPerBar
    for (i = 1; i <= nonsets; ++i) kicks[section_of(onset[i] + frame)]++
    if (list == "no")
      printf "%8s  %-8s  %-24s %-8s %9s %9s\n", "ms", "at", "pulse", "section", "onset", "distance"
    j = 1
    for (p = 1; p <= npulses; ++p) {
      t = pulseTime[p]
      while (j < nonsets && onset[j + 1] <= t) ++j
      best = ""
      if (nonsets > 0) {
        best = onset[j]
        if (j < nonsets && onset[j + 1] - t < (t > best ? t - best : best - t)) best = onset[j + 1]
      }
      distance = best == "" ? "" : t - best
      good = distance != "" && distance <= frame && distance >= -frame
      within += good
      s = section_of(t + frame); pulses[s]++; onBeat[s] += good
      if (pulseKind[p] == "sync") syncs++; else trigs++
      if (list == "no")
        printf "%8d  %-8s  %-24s %-8s %9s %9s%s\n", t, position(t), pulseKind[p],
          (s ? name[s] : "-"), (best == "" ? "-" : sprintf("%.1f", best)),
          (best == "" ? "-" : sprintf("%+.1f", distance)), (good ? "" : "  off")
    }
    if (list == "no") print ""
    printf "music: %s, %d kick onsets (latency %s ms taken off)\n", music, nonsets, latency
    printf "pulses: %d (%d sync, %d trig)\n", npulses, syncs, trigs
    printf "within one frame (%.1f ms) of an onset: %d of %d, %.1f%%\n", frame, within, npulses,
      npulses ? 100 * within / npulses : 0
    if (nsections) {
      printf "%-8s %5s %6s %7s %10s\n", "section", "bar", "kicks", "pulses", "on a kick"
      for (i = 1; i <= nsections; ++i)
        if (i < nsections || kicks[i] + pulses[i] > 0)
          printf "%-8s %5d %6d %7d %10d\n", name[i], startBar[i], kicks[i], pulses[i], onBeat[i]
      missing = ""
      for (i = 1; i <= nsections; ++i)
        if (kicks[i] > 0 && pulses[i] == 0) missing = missing " " name[i]
      printf "sections with kicks but no pulses:%s\n", missing == "" ? " none" : missing
    } else {
      print "sections: none (no .txt with \"section NAME bar N\" lines beside the music)"
    }
  }' "$sections" "$tmp/onsets" "$tmp/pulses"
