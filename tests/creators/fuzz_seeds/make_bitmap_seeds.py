#!/usr/bin/env python3
"""Writes the seed bitmaps of fuzz_seeds/bitmap/: one-bit pictures of the
shapes the tiling treats apart (one tile, a row of tiles wider than a page,
top-down rows, a page boundary, the widest picture), plus one cut short.

The committed files were made with this script; rerun it only to change them.
"""
import os
import struct
import sys


def bitmap(width, height, top_down=False):
    stride = (width + 31) // 32 * 4
    offset = 14 + 40 + 8
    pixels = bytes((x * 37 + y * 11) & 0xFF for y in range(height) for x in range(stride))
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, 1, 0,
                       len(pixels), 2835, 2835, 2, 0)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    return header + info + palette + pixels


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bitmap")
    os.makedirs(folder, exist_ok=True)
    seeds = {
        "one-tile.bmp": bitmap(80, 80),
        "top-down.bmp": bitmap(100, 90, top_down=True),
        "wide.bmp": bitmap(2880, 2),
        "page-boundary.bmp": bitmap(800, 81),
        "tiny.bmp": bitmap(1, 1),
        "cut-short.bmp": bitmap(160, 160)[:900],
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
