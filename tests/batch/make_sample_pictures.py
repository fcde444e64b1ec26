#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the sample pictures of samples/ (a sunset, a harbour, a logo).

The committed files were made with this script; rerun it only to change them.
It writes the BMP itself and hands a PPM to netpbm's ppmtogif (after
pnmquant) and pnmtojpeg for the GIF and the JPEG.
"""
import math
import os
import struct
import subprocess
import sys


def sunset(x, y, w, h):
    horizon = h * 0.62
    sun_x, sun_y, sun_r = w * 0.68, horizon - h * 0.08, h * 0.16
    if (x - sun_x) ** 2 + (y - sun_y) ** 2 < sun_r ** 2:
        return (255, 214, 90)
    ridge = horizon - h * 0.10 * (1 + math.sin(x / w * 7.0)) * (0.5 + 0.5 * math.cos(x / w * 3.1))
    if y > ridge and y < horizon:
        return (60, 40, 70)
    if y >= horizon:
        wave = 18 if (int(y) + int(6 * math.sin(x / 9.0))) % 7 == 0 else 0
        return (30 + wave, 60 + wave, 110 + wave)
    t = y / horizon
    return (int(250 - 60 * t), int(120 + 60 * t), int(80 + 120 * t))


def harbour(x, y, w, h):
    water = h * 0.7
    if y >= water:
        return (20, 70, 120) if (int(y) // 3 + int(x) // 11) % 2 else (40, 100, 150)
    for i, (left, height) in enumerate(((0.12, 0.35), (0.40, 0.50), (0.70, 0.28))):
        if left * w <= x < (left + 0.14) * w and y >= water - height * h:
            shade = 90 + 40 * i
            window = int(x) % 6 < 2 and int(y) % 8 < 3
            return (250, 230, 120) if window else (shade, shade - 20, shade - 40)
    mast_x = w * 0.60
    if abs(x - mast_x) < 1.0 and y > h * 0.25 and y < water:
        return (40, 30, 20)
    t = y / water
    return (int(140 + 80 * t), int(180 + 50 * t), 235)


def logo(x, y, w, h):
    cx, cy = w / 2, h / 2
    r = math.hypot(x - cx, y - cy)
    if h * 0.30 < r < h * 0.42:
        return (0, 0, 0)
    if abs(x - cx) < w * 0.06 and abs(y - cy) < h * 0.22:
        return (0, 0, 0)
    return (255, 255, 255)


def pixels(draw, w, h):
    return [[draw(x, y, w, h) for x in range(w)] for y in range(h)]


def write_ppm(path, rows):
    h, w = len(rows), len(rows[0])
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        for row in rows:
            f.write(bytes(c for p in row for c in p))


def write_bmp24(path, rows):
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        data += line + bytes(stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main(out_dir):
    write_bmp24(os.path.join(out_dir, "logo.bmp"), pixels(logo, 96, 72))
    ppm = os.path.join(out_dir, "picture.ppm")
    try:
        write_ppm(ppm, pixels(sunset, 160, 120))
        quantised = subprocess.run(["pnmquant", "64", ppm], check=True, capture_output=True).stdout
        gif = subprocess.run(["ppmtogif"], input=quantised, check=True, capture_output=True).stdout
        with open(os.path.join(out_dir, "sunset.gif"), "wb") as f:
            f.write(gif)
        write_ppm(ppm, pixels(harbour, 200, 150))
        with open(ppm, "rb") as src, open(os.path.join(out_dir, "harbour.jpg"), "wb") as f:
            subprocess.run(["pnmtojpeg", "--quality=80"], stdin=src, stdout=f, check=True)
    finally:
        os.remove(ppm)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../samples"))
