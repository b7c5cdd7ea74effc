#!/usr/bin/env python3
"""Writes the seed files of the PNG reader's fuzz target: small sound pictures
of every colour type, bit depth and filter, interlaced and not, into
tests/fuzz/corpus/png/, and the tEXt chunk that claims 2 GB into
tests/fuzz/regressions/png/."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SEEDS = os.path.join(HERE, "corpus", "png")
REGRESSIONS = os.path.join(HERE, "regressions", "png")

SIGNATURE = b"\x89PNG\r\n\x1a\n"
GREY, RGB, PALETTE, GREY_ALPHA, RGBA = 0, 2, 3, 4, 6
CHANNELS = {GREY: 1, RGB: 3, PALETTE: 1, GREY_ALPHA: 2, RGBA: 4}
# Adam7: first column, first row, column step, row step of each pass.
PASSES = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
          (0, 1, 1, 2)]


def chunk(kind, data, length=None):
    return (struct.pack(">I", len(data) if length is None else length) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data)))


def pack_row(samples, depth):
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out, bits, used = bytearray(), 0, 0
    for s in samples:
        bits = (bits << depth) | s
        used += depth
        if used == 8:
            out.append(bits)
            bits, used = 0, 0
    if used:
        out.append(bits << (8 - used))
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filter_row(kind, row, prior, bpp):
    """The row as stored after filter `kind`; each row takes another filter
    so that the seeds reach every one of the reader's unfilter paths."""
    out = bytearray([kind])
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prior[i] if prior else 0
        c = prior[i - bpp] if prior and i >= bpp else 0
        predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
        out.append((x - predictor) & 0xFF)
    return bytes(out)


def image_data(pixels, width, height, color, depth, interlaced):
    """pixels[y][x] is a tuple of samples; the filtered scanlines, zlib-packed."""
    channels = CHANNELS[color]
    bpp = max(1, channels * depth // 8)
    windows = PASSES if interlaced else [(0, 0, 1, 1)]
    raw, row_index = bytearray(), 0
    for x0, y0, dx, dy in windows:
        prior = None
        for y in range(y0, height, dy):
            samples = [s for x in range(x0, width, dx) for s in pixels[y][x]]
            if not samples:
                continue
            row = pack_row(samples, depth)
            raw += filter_row(row_index % 5, row, prior, bpp)
            prior = row
            row_index += 1
    return zlib.compress(bytes(raw), 9)


def png(width, height, color, depth, interlaced=False, extra=(), palette=None):
    top = (1 << depth) - 1
    channels = CHANNELS[color]
    pixels = [[tuple(((x * 7 + y * 13 + c * 5) * 37) % (top + 1) for c in range(channels))
               for x in range(width)] for y in range(height)]
    if color == PALETTE:
        pixels = [[(s[0] % (len(palette) // 3),) for s in row] for row in pixels]
    header = struct.pack(">IIBBBBB", width, height, depth, color, 0, 0, 1 if interlaced else 0)
    parts = [chunk(b"IHDR", header)]
    if palette:
        parts.append(chunk(b"PLTE", palette))
    parts += list(extra)
    parts.append(chunk(b"IDAT", image_data(pixels, width, height, color, depth, interlaced)))
    parts.append(chunk(b"IEND", b""))
    return SIGNATURE + b"".join(parts)


PALETTE_RGB = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 20, 40, 60])


def seeds():
    yield "grey1.png", png(5, 3, GREY, 1)
    yield "grey4_trns.png", png(7, 4, GREY, 4, extra=[chunk(b"tRNS", struct.pack(">H", 3))])
    yield "grey8.png", png(4, 4, GREY, 8)
    yield "grey16.png", png(3, 3, GREY, 16)
    yield "grey_alpha8.png", png(4, 3, GREY_ALPHA, 8)
    yield "grey_alpha16.png", png(2, 2, GREY_ALPHA, 16)
    yield "rgb8.png", png(5, 5, RGB, 8)
    yield "rgb16_trns.png", png(3, 2, RGB, 16,
                                extra=[chunk(b"tRNS", struct.pack(">HHH", 1, 2, 3))])
    yield "rgba8.png", png(4, 4, RGBA, 8)
    yield "rgba16.png", png(2, 3, RGBA, 16)
    yield "palette2.png", png(9, 2, PALETTE, 2, palette=PALETTE_RGB[:12])
    yield "palette8_trns.png", png(4, 4, PALETTE, 8, palette=PALETTE_RGB,
                                   extra=[chunk(b"tRNS", bytes([0, 128]))])
    yield "interlaced_rgb8.png", png(9, 9, RGB, 8, interlaced=True)
    yield "interlaced_palette4.png", png(10, 3, PALETTE, 4, interlaced=True,
                                         palette=PALETTE_RGB)
    yield "interlaced_grey_alpha16.png", png(3, 5, GREY_ALPHA, 16, interlaced=True)
    # Chunks the reader skips, one of each kind a mutation could grow.
    yield "ancillary.png", png(2, 2, RGB, 8, extra=[
        chunk(b"gAMA", struct.pack(">I", 45455)),
        chunk(b"tEXt", b"Comment\0small"),
        chunk(b"zTXt", b"Comment\0\0" + zlib.compress(b"text " * 20)),
        chunk(b"iTXt", b"Title\0\0\0en\0Title\0words"),
        chunk(b"prVt", b"private, safe to copy")])


def huge_text():
    """A sound 1 by 1 picture whose tEXt chunk, before the image data, says
    it is 0x7FFFFFF0 bytes long; 205 bytes in all. The reader once allocated
    and cleared the stated 2 GB before finding the file too short."""
    ihdr = chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, RGB, 0, 0, 0))
    idat = chunk(b"IDAT", zlib.compress(b"\0\xff\x80\x00", 9))
    iend = chunk(b"IEND", b"")
    text_bytes = 205 - len(SIGNATURE) - len(ihdr) - len(idat) - len(iend) - 12
    text = chunk(b"tEXt", b"Comment\0" + b"x" * (text_bytes - 8), length=0x7FFFFFF0)
    data = SIGNATURE + ihdr + text + idat + iend
    assert len(data) == 205
    return data


def main():
    os.makedirs(SEEDS, exist_ok=True)
    for file_name, data in seeds():
        with open(os.path.join(SEEDS, file_name), "wb") as out:
            out.write(data)
    os.makedirs(REGRESSIONS, exist_ok=True)
    with open(os.path.join(REGRESSIONS, "huge_text.png"), "wb") as out:
        out.write(huge_text())


if __name__ == "__main__":
    main()
