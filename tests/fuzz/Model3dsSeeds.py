#!/usr/bin/env python3
"""Writes the seed files of the 3DS reader's fuzz target: small sound models
and broken ones (bad lengths, huge counts, indices past the end, long names,
a cut file) into tests/fuzz/corpus/model3ds/."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "model3ds")


def chunk(cid, *parts, length=None):
    body = b"".join(parts)
    return struct.pack("<HI", cid, 6 + len(body) if length is None else length) + body


def name(text):
    return text.encode() + b"\0"


def u16(*values):
    return struct.pack("<%dH" % len(values), *values)


def f32(*values):
    return struct.pack("<%df" % len(values), *values)


def material(label, rgb=None, float_rgb=None, texture_map=None):
    parts = [chunk(0xA000, name(label))]
    if rgb:
        parts.append(chunk(0xA020, chunk(0x0011, bytes(rgb))))
    if float_rgb:
        parts.append(chunk(0xA020, chunk(0x0010, f32(*float_rgb))))
    if texture_map:
        parts.append(chunk(0xA200, chunk(0xA300, name(texture_map))))
    return chunk(0xAFFF, *parts)


def mesh_object(label, vertices, faces, groups, uv=None, faces_first=False):
    vertex_list = chunk(0x4110, u16(len(vertices) // 3), f32(*vertices))
    group_chunks = [chunk(0x4130, name(m), u16(len(f), *f)) for m, f in groups]
    face_data = b"".join(u16(*faces[i:i + 3], 7) for i in range(0, len(faces), 3))
    face_list = chunk(0x4120, u16(len(faces) // 3), face_data, *group_chunks)
    parts = [face_list, vertex_list] if faces_first else [vertex_list, face_list]
    if uv:
        parts.append(chunk(0x4140, u16(len(uv) // 2), f32(*uv)))
    return chunk(0x4000, name(label), chunk(0x4100, *parts))


def model(*editors):
    return chunk(0x4D4D, chunk(0x0002, struct.pack("<I", 3)),
                 *[chunk(0x3D3D, *contents) for contents in editors])


TRIANGLE = [0, 0, 0, 1, 0, 0, 0, 0, 1]
QUAD = TRIANGLE + [1, 0, 1]


def seeds():
    triangle = model([material("paint", rgb=(200, 100, 50)),
                      mesh_object("tri", TRIANGLE, [0, 1, 2], [("paint", [0])])])
    rich = model([mesh_object("quad", QUAD, [0, 1, 2, 1, 3, 2], [("skin", [1]), ("paint", [0])],
                              uv=[0, 0, 1, 0, 0, 1, 1, 1], faces_first=True),
                  material("skin", float_rgb=(0.5, 0.25, 1.0), texture_map="atom.png"),
                  material("paint", rgb=(1, 2, 3))],
                 [material("late"), mesh_object("two", TRIANGLE, [0, 1, 2], [("late", [0])])])
    yield "triangle.3ds", triangle
    yield "rich.3ds", rich
    # Cut in the middle of the first editor, with the outer lengths mended,
    # so that the cut lands on the inner chunks.
    cut = bytearray(rich[:len(rich) // 2])
    struct.pack_into("<I", cut, 2, len(cut))
    struct.pack_into("<I", cut, 18, len(cut) - 16)
    yield "truncated.3ds", bytes(cut)
    yield "zero_length.3ds", model([material("a"), chunk(0x4000, b"x", length=0), material("b")])
    yield "past_parent.3ds", model([chunk(0x4000, name("obj"),
                                          chunk(0x4100, chunk(0x4110, u16(1), f32(1, 2, 3),
                                                              length=400)))])
    yield "huge_counts.3ds", model([chunk(0x4000, name("obj"), chunk(
        0x4100, chunk(0x4110, u16(65535), f32(*TRIANGLE)), chunk(0x4140, u16(65535), f32(0, 0)),
        chunk(0x4120, u16(65535), u16(0, 1, 2, 0),
              chunk(0x4130, name("m"), u16(65535, 0)))))])
    yield "bad_indices.3ds", model([mesh_object("obj", TRIANGLE, [0, 1, 3, 2, 1, 0, 0, 65535, 1],
                                                [("m", [0, 1, 2, 9, 65535])])])
    yield "long_names.3ds", model([material("M" * 120),
                                   chunk(0x4000, b"O" * 200)])


def main():
    os.makedirs(OUT, exist_ok=True)
    for file_name, data in seeds():
        with open(os.path.join(OUT, file_name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
