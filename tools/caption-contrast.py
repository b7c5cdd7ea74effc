#!/usr/bin/env python3
"""Caption contrast: do a presentation's words stand out from what is behind them?

    tools/caption-contrast.py [OPTIONS] [PROJECT]        (default: the current folder)

Run it from the source tree after a build. It traces PROJECT's script with
`demo --trace --dt 16` and finds the frames that show a text caption (scene 3
running, layer bit 16 in lng.0, lng.1 a text caption: text_0, text_1, text_2,
text_greets, text_3 or text_orlan, not a doll) at 70% of its full light or
more (dbl.1 >= 0.7). It draws those moments with `demo --headless
--fixed-step 16 --start =MS --end =MS --frames-to DIR`, the same frames the
trace describes, and measures every Nth of them (--every, default 4).

In each measured frame:
  - the caption's letters are the screen pixels that fall on the caption
    picture's light, opaque pixels (opacity and grey level at least 0.6;
    the picture is the file of the script's LoadImage line for its handle).
    The montage draws the picture centred in the 640 by 480 space, enlarged
    by its zoom: dbl.3 plus a random part up to dbl.4, new every frame. The
    frame does not say which, so every scale in that range is tried (steps
    of 1/1000) and the one at which the picture's columns of light match the
    frame's best is taken;
  - the pixels just around them are a ring outside the letters: the screen
    pixels more than 2 and at most 5 pixels away from the nearest letter
    pixel (the first two are the letters' own soft edge, as the picture is
    enlarged and filtered);
  - the contrast is the WCAG 2 ratio (L1 + 0.05) / (L2 + 0.05) of the mean
    relative luminance of the letters and of the ring, the lighter over the
    darker. 3:1 is the least the WCAG asks of large text.
Frames drawn through the post pass (scene 5 running) or into the 512 by 512
square (scene 0's lng.0 not 0) are counted but not measured: their picture
is not where the caption was drawn. Nor is a caption zoomed off the screen.

It prints one line per measured frame (time, bar.beat, caption, light,
scale, the two luminances, the ratio), then a summary: the caption frames,
those measured, how many are at or above 3:1, the worst frame and its time,
and a line per caption.

Options:
  --demo BIN      the program (default build/demo)
  --every N       measure every Nth caption frame (default 4; 1 for all)
  --frames DIR    keep the drawn frames in DIR (default: a temporary folder)
  --summary       only the summary

Exit status 0 when the measurement ran (whatever it found), 2 when it could
not (no program, a script that does not load, ImageMagick missing, no
caption picture). Needs Python 3 and ImageMagick's `convert`.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

STEP_MS = 16
LIGHT_THRESHOLD = 0.7
PASS_RATIO = 3.0
RING_INNER = 2.0  # screen pixels: the letters' soft edge, left out
RING_OUTER = 5.0
SPACE_W, SPACE_H = 640.0, 480.0  # the montage's 2-D space
CAPTION_BIT = 16
LETTER_LEVEL = 153  # 0.6: a letter pixel's least opacity and grey level
# The montage's captions in the order of lng.1; None for the dolls (pictures, not words).
CAPTIONS = ["text_0", "text_1", "text_2", "text_greets", "text_3", None, None, None, None,
            "text_orlan"]


def die(message):
    print(f"caption-contrast: {message}", file=sys.stderr)
    sys.exit(2)


# --- pictures -------------------------------------------------------------

def read_netpbm(data):
    """Width, height, channels and the samples of a binary PPM (P6) or PAM (P7)."""
    tokens, pos, fields = [], 0, {}
    magic = data[:2]
    if magic == b"P6":
        while len(tokens) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            tokens.append(data[pos:end])
            pos = end
        width, height, maxval = int(tokens[1]), int(tokens[2]), int(tokens[3])
        channels, pos = 3, pos + 1
    elif magic == b"P7":
        end = data.index(b"ENDHDR\n")
        for line in data[3:end].decode("ascii").splitlines():
            parts = line.split()
            if len(parts) >= 2:
                fields[parts[0]] = parts[1]
        width, height = int(fields["WIDTH"]), int(fields["HEIGHT"])
        channels, maxval = int(fields["DEPTH"]), int(fields["MAXVAL"])
        pos = end + len(b"ENDHDR\n")
    else:
        raise ValueError("not a PPM or PAM picture")
    if maxval != 255:
        raise ValueError("not 8 bits a sample")
    samples = data[pos:pos + width * height * channels]
    if len(samples) != width * height * channels:
        raise ValueError("truncated picture")
    return width, height, channels, samples


def load_picture(path, pam):
    """Reads any picture ImageMagick knows as 8-bit RGB (PPM) or RGBA (PAM)."""
    kind = "pam:-" if pam else "ppm:-"
    forms = ["-type", "TrueColorAlpha"] if pam else ["-type", "TrueColor"]
    args = ["convert", path, "-depth", "8"] + forms + [kind]
    result = subprocess.run(args, capture_output=True, check=False)
    if result.returncode != 0:
        raise ValueError(result.stderr.decode(errors="replace").strip() or "convert failed")
    return read_netpbm(result.stdout)


def linear_table():
    """sRGB byte to linear light, as the WCAG's relative luminance defines it."""
    table = []
    for v in range(256):
        c = v / 255.0
        table.append(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4)
    return table


LINEAR = linear_table()


def luminance_plane(width, height, channels, samples, rows=None):
    """Relative luminance of every pixel, row by row; 0 outside the rows asked for."""
    lin = LINEAR
    first, last = rows if rows else (0, height)
    first, last = max(0, first), min(height, last)
    plane = [0.0] * (width * first)
    plane += [0.2126 * lin[samples[i]] + 0.7152 * lin[samples[i + 1]] + 0.0722 * lin[samples[i + 2]]
              for i in range(first * width * channels, last * width * channels, channels)]
    return plane + [0.0] * (width * (height - last))


def contrast_ratio(a, b):
    light, dark = max(a, b), min(a, b)
    return (light + 0.05) / (dark + 0.05)


class Caption:
    """A caption picture: its letters and every pixel's distance to them."""

    def __init__(self, path):
        self.width, self.height, channels, samples = load_picture(path, pam=True)
        if channels != 4:
            raise ValueError("no alpha channel")
        lum = luminance_plane(self.width, self.height, 4, samples)
        w, h = self.width, self.height
        self.letter = bytearray(w * h)
        for i in range(w * h):
            if samples[i * 4 + 3] >= LETTER_LEVEL and lum[i] >= LINEAR[LETTER_LEVEL]:
                self.letter[i] = 1
        if not any(self.letter):
            raise ValueError("no light, opaque pixel to call a letter")
        self.distance = self.distance_field()
        # How much light each column of the picture gives over black, for lining
        # the picture up with a frame.
        self.profile = [sum(samples[(v * w + u) * 4 + 3] / 255.0 * lum[v * w + u]
                            for v in range(h)) for u in range(w)]

    def distance_field(self):
        """Distance in picture pixels to the nearest letter pixel (chamfer 3-4, two passes)."""
        w, h = self.width, self.height
        far = 3 * (w + h)
        d = [0 if self.letter[i] else far for i in range(w * h)]
        for y in range(h):
            for x in range(w):
                i = y * w + x
                v = d[i]
                if x > 0:
                    v = min(v, d[i - 1] + 3)
                if y > 0:
                    v = min(v, d[i - w] + 3)
                    if x > 0:
                        v = min(v, d[i - w - 1] + 4)
                    if x < w - 1:
                        v = min(v, d[i - w + 1] + 4)
                d[i] = v
        for y in range(h - 1, -1, -1):
            for x in range(w - 1, -1, -1):
                i = y * w + x
                v = d[i]
                if x < w - 1:
                    v = min(v, d[i + 1] + 3)
                if y < h - 1:
                    v = min(v, d[i + w] + 3)
                    if x < w - 1:
                        v = min(v, d[i + w + 1] + 4)
                    if x > 0:
                        v = min(v, d[i + w - 1] + 4)
                d[i] = v
        return [v / 3.0 for v in d]


# --- measuring a frame ------------------------------------------------------

class Frame:
    """A drawn frame's luminance, in the band of rows a caption of this height
    can reach at the largest scale."""

    def __init__(self, path, caption_height, largest_scale):
        self.width, self.height, channels, samples = load_picture(path, pam=False)
        self.per_unit_x = self.width / SPACE_W  # screen pixels per unit of the 2-D space
        self.per_unit_y = self.height / SPACE_H
        reach = caption_height / 2.0 * largest_scale * self.per_unit_y + RING_OUTER + 3
        rows = (int(self.height / 2.0 - reach), int(self.height / 2.0 + reach) + 1)
        self.lum = luminance_plane(self.width, self.height, channels, samples, rows)


def correlation(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    cov = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    va = sum((x - ma) ** 2 for x in a)
    vb = sum((y - mb) ** 2 for y in b)
    return cov / (va * vb) ** 0.5 if va > 0 and vb > 0 else 0.0


def best_scale(frame, caption, low, high):
    """The scale, in steps of 1/1000 from low to high, at which the caption's columns
    of light best match the frame's across the caption's rows: where it was drawn."""
    steps = max(0, int(round((high - low) * 1000)))
    if steps == 0:
        return low
    hw, hh = caption.width / 2.0, caption.height / 2.0
    cx, cy = frame.width / 2.0, frame.height / 2.0
    top = int(cy - hh * frame.per_unit_y * low)
    bottom = int(cy + hh * frame.per_unit_y * low)
    reach = int(hw * frame.per_unit_x * high) + 4
    columns = range(max(0, int(cx) - reach), min(frame.width, int(cx) + reach))
    seen = [sum(frame.lum[y * frame.width + x] for y in range(top, bottom)) for x in columns]
    profile, width = caption.profile, caption.width

    def expected(scale):
        values = []
        for x in columns:
            u = (x + 0.5 - cx) / (frame.per_unit_x * scale) + hw - 0.5
            u0 = int(u // 1)
            a = u - u0
            left = profile[u0] if 0 <= u0 < width else 0.0
            right = profile[u0 + 1] if 0 <= u0 + 1 < width else 0.0
            values.append(left + (right - left) * a)
        return values

    candidates = [low + (high - low) * k / steps for k in range(steps + 1)]
    return max(candidates, key=lambda scale: correlation(expected(scale), seen))


def measure(frame, caption, scale):
    """Mean luminance of the letters and of the ring around them, in the frame."""
    fx, fy = frame.per_unit_x * scale, frame.per_unit_y * scale
    cx, cy = frame.width / 2.0, frame.height / 2.0
    hw, hh = caption.width / 2.0, caption.height / 2.0
    per_picture_pixel = (fx + fy) / 2.0  # screen pixels per picture pixel
    margin = int(RING_OUTER) + 2
    x0 = max(0, int(cx - hw * fx) - margin)
    x1 = min(frame.width, int(cx + hw * fx) + margin + 1)
    y0 = max(0, int(cy - hh * fy) - margin)
    y1 = min(frame.height, int(cy + hh * fy) + margin + 1)
    w = caption.width
    letters, ring, n_letters, n_ring = 0.0, 0.0, 0, 0
    for y in range(y0, y1):
        v = int((y + 0.5 - cy) / fy + hh)
        row = y * frame.width
        for x in range(x0, x1):
            u = int((x + 0.5 - cx) / fx + hw)
            if 0 <= u < w and 0 <= v < caption.height:
                i = v * w + u
                if caption.letter[i]:
                    letters += frame.lum[row + x]
                    n_letters += 1
                    continue
                d = caption.distance[i] * per_picture_pixel
            else:
                # Outside the picture: only its border can be near a letter.
                cu, cv = min(max(u, 0), w - 1), min(max(v, 0), caption.height - 1)
                d = (caption.distance[cv * w + cu] + abs(u - cu) + abs(v - cv)) * per_picture_pixel
            if RING_INNER < d <= RING_OUTER:
                ring += frame.lum[row + x]
                n_ring += 1
    if not n_letters or not n_ring:
        return None
    return letters / n_letters, ring / n_ring


# --- the script, its trace and its frames -----------------------------------

def caption_files(script_path, project):
    """Each caption handle's picture, from the script's LoadImage lines, defines applied."""
    defines, files = {}, {}
    try:
        text = open(script_path, encoding="latin-1").read()
    except OSError as error:
        die(f"cannot read {script_path}: {error.strerror}")
    for raw in text.splitlines():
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
        elif line.startswith("LoadImage ") and len(words) >= 3:
            defines.setdefault("_IMG_DIR", "")
            files[words[1]] = os.path.join(project, defines["_IMG_DIR"] + words[2])
    return files


def trace(demo, script_path):
    args = [demo, "--trace", script_path, "--dt", str(STEP_MS), "--scenes", "0,3,5"]
    result = subprocess.run(args, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        die(f"{script_path} does not load")
    frames = []
    for line in result.stdout.splitlines():
        record = json.loads(line)
        blocks = record["blocks"]
        montage = blocks["3"]
        index = montage["lng"][1]
        shown = (montage["bool"][0] and montage["lng"][0] & CAPTION_BIT and
                 0 <= index < len(CAPTIONS) and CAPTIONS[index] and
                 montage["dbl"][1] >= LIGHT_THRESHOLD)
        if not shown:
            continue
        frames.append({
            "now": record["now"],
            "title": record["title"],
            "caption": CAPTIONS[index],
            "light": montage["dbl"][1],
            "zoom": montage["dbl"][3],
            "tremble": montage["dbl"][4],
            "drawn_as_is": not blocks["5"]["bool"][0] and blocks["0"]["lng"][0] == 0,
        })
    return frames


def runs_of(frames):
    """Consecutive frames (16 ms apart) as [first, last] time ranges."""
    runs = []
    for f in frames:
        if runs and f["now"] == runs[-1][1] + STEP_MS:
            runs[-1][1] = f["now"]
        else:
            runs.append([f["now"], f["now"]])
    return runs


def draw(demo, project, first, last, folder):
    os.makedirs(folder, exist_ok=True)
    args = [demo, "--headless", "--fixed-step", str(STEP_MS), "--start", f"={first}",
            "--end", f"={last}", "--frames-to", folder, project]
    result = subprocess.run(args, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        die(f"drawing {first} to {last} ms failed (status {result.returncode})")


def position(title):
    """The bar and beat from the window title ("Position: #17, ..."), for the reader."""
    start = title.find("#")
    return title[start:].split(",")[0] if start >= 0 else "-"


def whole_above_zero(value):
    if not (value.isdigit() and int(value) > 0):
        raise argparse.ArgumentTypeError(f"--every takes a whole number above 0, not '{value}'")
    return int(value)


def main(argv):
    parser = argparse.ArgumentParser(prog="caption-contrast", usage=argparse.SUPPRESS,
                                     description=__doc__.strip(),
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     add_help=False)
    parser.add_argument("-h", "--help", action="help", help=argparse.SUPPRESS)
    parser.add_argument("--demo", default="build/demo", help=argparse.SUPPRESS)
    parser.add_argument("--every", type=whole_above_zero, default=4, help=argparse.SUPPRESS)
    parser.add_argument("--frames", default=None, help=argparse.SUPPRESS)
    parser.add_argument("--summary", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("project", nargs="?", default=".", help=argparse.SUPPRESS)
    options = parser.parse_args(argv)
    demo, every, keep, summary_only = options.demo, options.every, options.frames, options.summary
    project = options.project
    script_path = os.path.join(project, "data", "script.txt")
    if not (os.path.isfile(demo) and os.access(demo, os.X_OK)):
        die(f"no program at {demo} (build it, or give --demo)")
    if shutil.which("convert") is None:
        die("convert not found: install the Debian package imagemagick")
    if not os.path.isfile(script_path):
        die(f"no script at {script_path}")

    frames = trace(demo, script_path)
    files = caption_files(script_path, project)
    captions = {}
    for name in sorted({f["caption"] for f in frames}):
        if name not in files:
            die(f"the script loads no picture as {name}")
        try:
            captions[name] = Caption(files[name])
        except (ValueError, KeyError) as error:
            die(f"{files[name]}: {error}")

    sampled = frames[::every]
    wanted = {f["now"] for f in sampled if f["drawn_as_is"]}
    folder = keep or tempfile.mkdtemp(prefix="caption-contrast.")
    results, off_screen = [], 0
    try:
        for number, (first, last) in enumerate(runs_of(frames)):
            times = sorted(t for t in wanted if first <= t <= last)
            if not times:
                continue
            run_folder = os.path.join(folder, f"run{number + 1:02d}-{first}")
            draw(demo, project, first, times[-1], run_folder)
            for f in (f for f in sampled if first <= f["now"] <= times[-1]):
                if not f["drawn_as_is"]:
                    continue
                path = os.path.join(run_folder, f"{(f['now'] - first) // STEP_MS + 1:06d}.png")
                caption = captions[f["caption"]]
                low = 1.0 + f["zoom"]
                high = low + max(0.0, f["tremble"])
                try:
                    frame = Frame(path, caption.height, high)
                except (ValueError, OSError) as error:
                    die(f"{path}: {error}")
                scale = best_scale(frame, caption, low, high)
                measured = measure(frame, caption, scale)
                if measured is None:  # the caption lies wholly off the screen
                    off_screen += 1
                    continue
                ratio = contrast_ratio(*measured)
                results.append((f, scale, measured, ratio))
                if not summary_only:
                    print(f"{f['now']:7d} ms  {position(f['title']):9s} {f['caption']:12s} "
                          f"light {f['light']:.2f}  scale {scale:.3f}  letters {measured[0]:.3f}"
                          f"  around {measured[1]:.3f}  {ratio:5.2f}:1", flush=True)
    finally:
        if keep is None:
            shutil.rmtree(folder, ignore_errors=True)

    not_measured = sum(1 for f in sampled if not f["drawn_as_is"]) + off_screen
    suffix = "th" if every % 100 in (11, 12, 13) else {1: "st", 2: "nd", 3: "rd"}.get(every % 10, "th")
    ordinal = "frame" if every == 1 else f"{every}{suffix} frame"
    print(f"caption frames at {LIGHT_THRESHOLD:.0%} light or more: {len(frames)}, "
          f"measured {len(results)} (every {ordinal})"
          f"{f', {not_measured} not (post pass, or off the screen)' if not_measured else ''}")
    if not results:
        print("at or above 3:1: none measured")
        return 0
    passing = sum(1 for r in results if r[3] >= PASS_RATIO)
    print(f"at or above {PASS_RATIO:g}:1: {passing} of {len(results)}, "
          f"{100.0 * passing / len(results):.1f}%")
    worst = min(results, key=lambda r: r[3])
    print(f"worst: {worst[3]:.2f}:1 at {worst[0]['now']} ms ({position(worst[0]['title'])}), "
          f"{worst[0]['caption']}")
    print("caption       frames  lowest  median  at or above 3:1")
    for name in sorted({r[0]["caption"] for r in results}, key=CAPTIONS.index):
        ratios = sorted(r[3] for r in results if r[0]["caption"] == name)
        ok = sum(1 for r in ratios if r >= PASS_RATIO)
        print(f"{name:12s} {len(ratios):7d} {ratios[0]:7.2f} {ratios[len(ratios) // 2]:7.2f}"
              f"  {ok} of {len(ratios)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
