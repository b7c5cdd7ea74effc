#!/usr/bin/env python3
"""Flat frames: does one plain surface ever cover nearly the whole picture?

    tools/flat-frames.py [OPTIONS] VIDEO
    tools/flat-frames.py [OPTIONS] --start MS --step MS FOLDER

VIDEO is a capture of a presentation (`demo --capture FILE`, any frame rate):
frame k shows the timeline at floor(k * 1000 / fps) ms. FOLDER holds frame
files 000001.png, 000002.png, ... as `demo --fixed-step STEP --start =START
--frames-to FOLDER` writes them: frame k at START + k * STEP. Each frame is scaled
down to 80 by 60 pixels and called flat when at least 80% of it lies within
0.06 of its median luma (R'G'B' weighted 0.2126, 0.7152, 0.0722, 0 to 1)
and that median is between 0.2 and 0.9: most of the picture one even,
middling tone, such as a sphere of the molecule right in front of the
camera. The night's black and its negative's white are the presentation's
grounds, not surfaces, and are not counted.

It lists each run of flat frames (an episode) with its time, length and
median luma, then a summary: the frames, the flat ones, the episodes and
the longest. With --script, each episode also says how long after the last pulse
for the molecule (a pattern's sync pulse, or scene 2's flicker flag) it
starts and how many beats it lasts, from `demo --trace` at the frames' times
and the tempo of the script's LoadMusic line.

Options:
  --start MS      with a folder: the time of its first frame (default 0)
  --step MS       with a folder: the time between frames (default 16)
  --script FILE   the script the video was made from
  --demo BIN      the program for --script (default build/demo)
  --summary       only the summary

Exit status 0 when the check ran (whatever it found), 2 when it could not.
Needs Python 3, ffmpeg and ffprobe.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

W, H = 80, 60
SHARE = 0.8
TOLERANCE = 0.06
DARKEST, LIGHTEST = 0.2, 0.9


def die(message):
    print(f"flat-frames: {message}", file=sys.stderr)
    sys.exit(2)


def frame_rate(video):
    args = ["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
            "stream=r_frame_rate", "-of", "csv=p=0", video]
    result = subprocess.run(args, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        die(f"{video}: {result.stderr.strip() or 'not a video'}")
    num, _, den = result.stdout.strip().partition("/")
    try:
        return float(num) / float(den or 1)
    except (ValueError, ZeroDivisionError):
        die(f"{video}: no frame rate")


def flatness(pixels):
    """Share of the picture within the tolerance of its median luma, and that median."""
    luma = [(0.2126 * pixels[i] + 0.7152 * pixels[i + 1] + 0.0722 * pixels[i + 2]) / 255.0
            for i in range(0, len(pixels), 3)]
    median = sorted(luma)[len(luma) // 2]
    near = sum(1 for v in luma if abs(v - median) <= TOLERANCE)
    return near / len(luma), median


def is_flat(share, median):
    return share >= SHARE and DARKEST <= median <= LIGHTEST


def frames_of(source):
    """(share, median) of every frame of a video or a folder of frame files, in order."""
    if os.path.isdir(source):
        source = os.path.join(source, "%06d.png")
    args = ["ffmpeg", "-v", "error", "-nostdin", "-i", source, "-vf", f"scale={W}:{H}",
            "-f", "rawvideo", "-pix_fmt", "rgb24", "-"]
    process = subprocess.Popen(args, stdout=subprocess.PIPE)
    size = W * H * 3
    while True:
        data = process.stdout.read(size)
        if len(data) < size:
            break
        yield flatness(data)
    if process.wait() != 0:
        die(f"ffmpeg could not decode {source}")


def tempo(script):
    """Beats a minute from the script's LoadMusic line (defines applied), or None."""
    defines, bpm = {}, None
    try:
        lines = open(script, encoding="latin-1").read().splitlines()
    except OSError as error:
        die(f"cannot read {script}: {error.strerror}")
    for raw in lines:
        if raw.lstrip().startswith("//"):
            continue
        line = raw.split("\0")[0]
        for name in sorted(defines):
            line = line.replace(name, defines[name])
        words = line.split()
        if line.startswith("Define ") and len(words) >= 2 and "=" in words[1]:
            name, value = words[1].split("=", 1)
            if name:
                defines[name] = value
        elif line.startswith("LoadMusic ") and len(words) >= 3:
            try:
                bpm = float(words[2])
            except ValueError:
                pass
    return bpm


def pulse_times(demo, script, grid):
    """The times of the frames that carry a pulse for the molecule (a pattern's sync
    pulse or scene 2's flicker flag), played at the frame times of grid (from 0)."""
    steps = [b - a for a, b in zip(grid, grid[1:])]
    args = [demo, "--trace", script, "--dt", ",".join(map(str, steps or [16])), "--frames",
            str(max(1, len(steps))), "--scenes", "2"]
    result = subprocess.run(args, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        die(f"{script} does not load")
    found = []
    for line in result.stdout.splitlines():
        record = json.loads(line)
        if record["sync"] or record["blocks"]["2"]["bool"][2]:
            found.append(record["now"])
    return found


def milliseconds(least):
    """A type for a time option: a whole number of milliseconds, at least least."""
    def parse(value):
        if not value.isdigit() or int(value) < least:
            raise argparse.ArgumentTypeError(f"takes milliseconds, not '{value}'")
        return int(value)
    return parse


def main(argv):
    parser = argparse.ArgumentParser(prog="flat-frames", usage=argparse.SUPPRESS,
                                     description=__doc__.strip(),
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     add_help=False)
    parser.add_argument("-h", "--help", action="help", help=argparse.SUPPRESS)
    parser.add_argument("--script", default=None, help=argparse.SUPPRESS)
    parser.add_argument("--demo", default="build/demo", help=argparse.SUPPRESS)
    parser.add_argument("--start", type=milliseconds(0), default=0, help=argparse.SUPPRESS)
    parser.add_argument("--step", type=milliseconds(1), default=16, help=argparse.SUPPRESS)
    parser.add_argument("--summary", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("video", help=argparse.SUPPRESS)
    options = parser.parse_args(argv)
    demo, script, summary_only = options.demo, options.script, options.summary
    start, step = options.start, options.step
    for tool in ("ffmpeg", "ffprobe"):
        if shutil.which(tool) is None:
            die(f"{tool} not found: install the Debian package ffmpeg")
    video = options.video
    folder = os.path.isdir(video)
    fps = 1000.0 / step if folder else frame_rate(video)

    measured = list(frames_of(video))
    if folder:
        times = [start + k * step for k in range(len(measured))]
    else:
        times = [int(k * 1000 // fps) for k in range(len(measured))]
    episodes = []  # [first frame, last frame, darkest median, lightest median]
    for k, (share, median) in enumerate(measured):
        if not is_flat(share, median):
            continue
        if episodes and episodes[-1][1] == k - 1:
            episodes[-1][1] = k
        else:
            episodes.append([k, k])

    beat, pulses = None, None
    if script:
        bpm = tempo(script)
        beat = 60000.0 / bpm if bpm else None
        grid = list(range(0, times[-1] + 1, step)) if folder and times else times
        pulses = pulse_times(demo, script, grid)

    def since_pulse(t):
        earlier = [p for p in pulses if p <= t]
        return t - earlier[-1] if earlier else None

    if not summary_only:
        for first, last in episodes:
            length = times[last] - times[first] + int(1000 // fps)
            shares = [measured[k][0] for k in range(first, last + 1)]
            line = (f"{times[first]:7d} ms  {last - first + 1:4d} frames  {length:5d} ms  "
                    f"up to {max(shares):.0%} of the picture at luma {measured[first][1]:.2f}")
            if pulses is not None:
                after = since_pulse(times[first])
                line += f"  {after} ms after a pulse" if after is not None else "  before any pulse"
                if beat:
                    line += f", {length / beat:.1f} beats long"
            print(line)
    flat = sum(last - first + 1 for first, last in episodes)
    print(f"frames: {len(measured)} ({video}, {fps:g} a second)")
    print(f"flat frames: {flat}, in {len(episodes)} episode{'' if len(episodes) == 1 else 's'}")
    if episodes:
        first, last = max(episodes, key=lambda e: e[1] - e[0])
        print(f"longest: {times[last] - times[first] + int(1000 // fps)} ms from {times[first]} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
