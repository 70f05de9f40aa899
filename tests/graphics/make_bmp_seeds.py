#!/usr/bin/python3
"""Writes the seed corpus of the .bmp decoder's fuzz target (fuzz/seeds/bmpread/): one small file
per layout the decoder reads. Run from anywhere: make_bmp_seeds.py [output folder]."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "fuzz", "seeds", "bmpread")


def pad(row):
    return row + b"\0" * (-len(row) % 4)


def bmp(width, height, bits, rows, compression=0, palette=(), masks=(), header=40, masks_inside=False):
    table = b"".join(struct.pack("<BBBx" if header != 12 else "<BBB", c & 0xFF, c >> 8 & 0xFF, c >> 16)
                     for c in palette)
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression, 0, 2835, 2835,
                           len(palette) if bits <= 8 else 0, 0)
        extra = b"".join(struct.pack("<I", m) for m in masks)
        if masks_inside:
            info += extra
            extra = b""
        info = info.ljust(header, b"\0") + extra
    pixels = b"".join(pad(r) for r in rows)
    offset = 14 + len(info) + len(table)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + info + table + pixels


def gradient(w, h, bpp):
    return [bytes((x * 40 + y * 7 + c * 50) & 0xFF for x in range(w) for c in range(bpp)) for y in range(h)]


SEEDS = {
    "1bit.bmp": bmp(9, 3, 1, [b"\xaa\x80", b"\x55\x00", b"\xff\x80"], palette=(0x000000, 0xffffff)),
    "4bit-topdown.bmp": bmp(5, -2, 4, [b"\x01\x23\x40", b"\xfe\xdc\xb0"],
                            palette=[i * 0x111111 for i in range(16)]),
    "8bit-short-table.bmp": bmp(3, 2, 8, [b"\x00\x01\x02", b"\x02\x01\x00"], palette=(0xff0000, 0x00ff00, 0x0000ff)),
    "16bit-555.bmp": bmp(3, 2, 16, [b"\x00\x7c\xe0\x03\x1f\x00", b"\xff\x7f\x00\x00\x10\x42"]),
    "16bit-565.bmp": bmp(2, 2, 16, [b"\x00\xf8\xe0\x07", b"\x1f\x00\xff\xff"], compression=3,
                         masks=(0xF800, 0x07E0, 0x001F)),
    "24bit.bmp": bmp(5, 3, 24, gradient(5, 3, 3)),
    "32bit.bmp": bmp(4, 2, 32, gradient(4, 2, 4)),
    "32bit-v5-alpha.bmp": bmp(2, -2, 32, gradient(2, 2, 4), compression=3, header=124, masks_inside=True,
                              masks=(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)),
    "16bit-v4-4444.bmp": bmp(2, 1, 16, [b"\x0a\x8f\x34\x12"], compression=3, header=108, masks_inside=True,
                             masks=(0x0F00, 0x00F0, 0x000F, 0xF000)),
    "core-8bit.bmp": bmp(3, 1, 8, [b"\x00\x80\xff"], palette=[i * 0x010101 for i in range(256)], header=12),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
