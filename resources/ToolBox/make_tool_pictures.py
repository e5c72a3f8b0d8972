#!/usr/bin/env python3
"""Draws the tool pictures of the tool box and the options bar: the tools' bar pictures
(25 x 21, also the face of each tool button), the combine-mode, gradient-kind and
zoom-direction buttons, the colour reset and swap images, the slider marker and the
eyedropper pointer. Standard library only; the files land beside this script."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
INK = (40, 40, 40, 255)
GREY = (128, 128, 128, 255)
WHITE = (255, 255, 255, 255)
BLUE = (40, 90, 200, 255)
RED = (200, 40, 40, 255)
CLEAR = (0, 0, 0, 0)


def write_png(name, pic):
    height, width = len(pic), len(pic[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pic)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name + ".png"), "wb") as f:
        f.write(png)


def canvas(w, h, fill=CLEAR):
    return [[fill] * w for _ in range(h)]


def put(p, x, y, c):
    if 0 <= y < len(p) and 0 <= x < len(p[0]):
        p[y][x] = c


def line(p, x0, y0, x1, y1, c, dash=0):
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err, k = dx + dy, 0
    while True:
        if not dash or (k // dash) % 2 == 0:
            put(p, x0, y0, c)
        k += 1
        if x0 == x1 and y0 == y1:
            return
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def rect(p, x0, y0, x1, y1, c, dash=0):
    line(p, x0, y0, x1, y0, c, dash)
    line(p, x1, y0, x1, y1, c, dash)
    line(p, x1, y1, x0, y1, c, dash)
    line(p, x0, y1, x0, y0, c, dash)


def fill(p, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            put(p, x, y, c)


def ellipse(p, cx, cy, rx, ry, c, dash=0):
    steps = 80
    for k in range(steps):
        if dash and (k // dash) % 2:
            continue
        t = 2 * math.pi * k / steps
        put(p, round(cx + rx * math.cos(t)), round(cy + ry * math.sin(t)), c)


def poly(p, pts, c, dash=0):
    for (a, b), (d, e) in zip(pts, pts[1:] + pts[:1]):
        line(p, a, b, d, e, c, dash)


def tool(draw):
    p = canvas(25, 21)
    draw(p)
    return p


def magnifier(p, sign):
    ellipse(p, 10, 9, 5, 5, INK)
    line(p, 14, 13, 19, 18, INK)
    line(p, 15, 13, 20, 18, INK)
    line(p, 8, 9, 12, 9, INK)
    if sign == "+":
        line(p, 10, 7, 10, 11, INK)


def dropper(p, ox=0, oy=0):
    line(p, 6 + ox, 16 + oy, 14 + ox, 8 + oy, INK)
    line(p, 7 + ox, 16 + oy, 15 + ox, 8 + oy, INK)
    fill(p, 14 + ox, 4 + oy, 18 + ox, 8 + oy, INK)
    put(p, 5 + ox, 17 + oy, INK)


def bucket(p):
    poly(p, [(6, 9), (12, 4), (18, 10), (12, 16)], INK)
    fill(p, 9, 10, 14, 13, BLUE)
    line(p, 19, 11, 20, 15, BLUE)


def hand(p):
    for x in (8, 11, 14, 17):
        line(p, x, 5 if x in (11, 14) else 7, x, 12, INK)
    line(p, 6, 11, 8, 13, INK)
    rect(p, 8, 12, 17, 17, INK)


PICTURES = {
    "NormalRectangle": lambda p: rect(p, 5, 4, 19, 16, INK, dash=2),
    "Ellicpse": lambda p: ellipse(p, 12, 10, 8, 6, INK, dash=3),
    "Poly": lambda p: poly(p, [(5, 16), (8, 4), (19, 7), (14, 11), (19, 17)], INK),
    "Lasso": lambda p: (ellipse(p, 13, 8, 7, 4, INK), line(p, 8, 11, 7, 17, INK)),
    "SingleRowAndCol": lambda p: (line(p, 3, 10, 21, 10, INK, dash=2), line(p, 12, 2, 12, 18, INK, dash=2)),
    "MagicWand": lambda p: (line(p, 5, 17, 14, 8, INK), line(p, 6, 17, 15, 8, INK),
                            line(p, 17, 3, 17, 7, BLUE), line(p, 15, 5, 19, 5, BLUE)),
    "PickColor": dropper,
    "Gradient": lambda p: [line(p, x, 5, x, 15, (255 - x * 9, 255 - x * 9, 255 - x * 9, 255)) for x in range(4, 22)]
    and rect(p, 4, 5, 21, 15, INK),
    "PaintBucket": bucket,
    "RedEye": lambda p: (ellipse(p, 12, 10, 7, 4, INK), fill(p, 10, 8, 14, 12, RED)),
    "Eraser": lambda p: (poly(p, [(5, 14), (13, 6), (19, 10), (11, 18)], INK), fill(p, 8, 13, 11, 15, GREY)),
    "MoveImage": hand,
    "Zoom": lambda p: magnifier(p, "+"),
}


def small(draw, w=18, h=18):
    p = canvas(w, h)
    draw(p)
    return p


def combine(kind):
    def draw(p):
        if kind == 0:
            fill(p, 4, 4, 13, 13, WHITE)
            rect(p, 4, 4, 13, 13, INK)
        else:
            fill(p, 2, 2, 10, 10, WHITE)
            rect(p, 2, 2, 10, 10, INK)
            fill(p, 7, 7, 15, 15, WHITE if kind != 2 else CLEAR)
            rect(p, 7, 7, 15, 15, INK)
            if kind == 1:
                fill(p, 3, 3, 9, 9, WHITE)
            if kind == 3:
                fill(p, 7, 7, 10, 10, BLUE)
    return draw


def kind_button(kind):
    def shade(x, y):
        cx, cy = 9, 8
        if kind == 0:
            t = x / 19
        elif kind == 1:
            t = min(1.0, math.hypot(x - cx, y - cy) / 9)
        elif kind == 2:
            t = (math.atan2(y - cy, x - cx) + math.pi) / (2 * math.pi)
        elif kind == 3:
            t = min(1.0, abs(x - cx) / 9)
        else:
            t = min(1.0, (abs(x - cx) + abs(y - cy)) / 10)
        g = round(40 + 215 * t)
        return (g, g, g, 255)

    def draw(p):
        for y in range(1, 17):
            for x in range(1, 19):
                p[y][x] = shade(x, y)
        rect(p, 0, 0, 19, 17, INK)
    return draw


def marker():
    # An upward tab: gray outline, green rim, white body; its tip at column 4.
    p = canvas(9, 8, (236, 233, 216, 255))
    rows = [(4, 4), (3, 5), (2, 6), (1, 7), (0, 8), (0, 8), (0, 8), (0, 8)]
    for y, (a, b) in enumerate(rows):
        for x in range(a, b + 1):
            p[y][x] = GREY if x in (a, b) or y == 7 else ((60, 160, 60, 255) if x in (a + 1, b - 1) or y == 6 else WHITE)
    return p


def colours_default():
    p = canvas(13, 13)
    fill(p, 0, 0, 7, 7, INK)
    fill(p, 5, 5, 12, 12, WHITE)
    rect(p, 5, 5, 12, 12, INK)
    return p


def colours_swap():
    p = canvas(13, 13)
    line(p, 2, 10, 2, 4, INK)
    line(p, 2, 2, 8, 2, INK)
    line(p, 1, 4, 3, 4, INK)
    line(p, 8, 1, 8, 3, INK)
    line(p, 10, 4, 10, 10, INK)
    line(p, 9, 10, 11, 10, INK)
    return p


def pointer():
    p = canvas(32, 32)
    dropper(p, -4, 8)
    return p


def main():
    for name, draw in PICTURES.items():
        write_png(name, tool(draw))
    for k in range(4):
        write_png("CombineMode%d" % k, small(combine(k)))
    for k in range(5):
        write_png("GradientKind%d" % k, small(kind_button(k), 20, 18))
    write_png("ZoomIn", small(lambda p: magnifier(p, "+")))
    write_png("ZoomOut", small(lambda p: magnifier(p, "-")))
    write_png("ColorSliderMarker", marker())
    write_png("DefaultColors", colours_default())
    write_png("SwapColors", colours_swap())
    write_png("EyedropperPointer", pointer())


if __name__ == "__main__":
    main()
