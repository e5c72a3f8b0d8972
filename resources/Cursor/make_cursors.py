#!/usr/bin/env python3
"""Draws the view's 32 x 32 pointer pictures (black strokes with a white rim) as PNG.

Run from this folder; the pictures are kept in the repository, this script only
records how they were drawn."""
import struct
import zlib

N = 32


def canvas():
    return [[0] * N for _ in range(N)]  # 0 clear, 1 black, 2 white


def put(c, x, y, v=1):
    if 0 <= x < N and 0 <= y < N:
        c[y][x] = v


def line(c, x0, y0, x1, y1, v=1):
    dx, dy = abs(x1 - x0), abs(y1 - y0)
    sx, sy = (1 if x1 > x0 else -1), (1 if y1 > y0 else -1)
    err = dx - dy
    while True:
        put(c, x0, y0, v)
        if (x0, y0) == (x1, y1):
            break
        e2 = 2 * err
        if e2 > -dy:
            err -= dy
            x0 += sx
        if e2 < dx:
            err += dx
            y0 += sy


def rect(c, x0, y0, x1, y1, v=1, dashed=False):
    for i, (a, b, cc, d) in enumerate(((x0, y0, x1, y0), (x1, y0, x1, y1), (x1, y1, x0, y1), (x0, y1, x0, y0))):
        if dashed:
            for t in range(max(abs(cc - a), abs(d - b)) + 1):
                if t % 4 < 2:
                    xa = a + (t if cc > a else -t if cc < a else 0)
                    ya = b + (t if d > b else -t if d < b else 0)
                    put(c, xa, ya, v)
        else:
            line(c, a, b, cc, d, v)


def circle(c, cx, cy, r, v=1):
    import math
    for i in range(360):
        put(c, round(cx + r * math.cos(math.radians(i))), round(cy + r * math.sin(math.radians(i))), v)


def cross(c, cx=15, cy=15):
    line(c, cx, cy - 9, cx, cy - 2)
    line(c, cx, cy + 2, cx, cy + 9)
    line(c, cx - 9, cy, cx - 2, cy)
    line(c, cx + 2, cy, cx + 9, cy)


def badge(c, kind):
    # combine-mode sign at the lower right
    if kind == "AddTo":
        line(c, 24, 27, 30, 27); line(c, 27, 24, 27, 30)
    elif kind == "SubFrom":
        line(c, 24, 27, 30, 27)
    elif kind == "And":
        line(c, 24, 24, 30, 30); line(c, 24, 30, 30, 24)


def shape(c, kind):
    # tool sign at the upper right
    if kind == "Rect":
        rect(c, 21, 3, 29, 10, dashed=True)
    elif kind == "Poly":
        line(c, 21, 10, 24, 3); line(c, 24, 3, 29, 6); line(c, 29, 6, 27, 10); line(c, 27, 10, 21, 10)
    elif kind == "Lasso":
        circle(c, 25, 6, 4); line(c, 22, 9, 20, 13)
    elif kind == "Magic":
        line(c, 20, 12, 27, 5); line(c, 27, 2, 27, 8); line(c, 24, 5, 30, 5)


def arrow(c):
    for y in range(0, 17):
        line(c, 1, 1 + y, 1 + min(y, 11) * 10 // 16 if y < 12 else 1, 1 + y) if False else None
    pts = [(1, 1), (1, 17), (5, 13), (8, 20), (10, 19), (7, 12), (12, 12)]
    for i in range(len(pts)):
        line(c, *pts[i], *pts[(i + 1) % len(pts)])
    for y in range(2, 17):  # fill
        for x in range(2, 12):
            if x - 1 < (y - 1) * 11 // 11 and x < 12 - max(0, y - 12) * 2 and c[y][x] == 0 and y < 13 - 0:
                if x <= y - 1 and x < 12:
                    c[y][x] = 1


def magnifier(c, sign):
    circle(c, 12, 12, 8)
    circle(c, 12, 12, 7)
    line(c, 18, 18, 27, 27); line(c, 19, 18, 28, 27); line(c, 18, 19, 27, 28)
    if sign in ("+", "-"):
        line(c, 8, 12, 16, 12)
    if sign == "+":
        line(c, 12, 8, 12, 16)


def rim(c):
    out = [row[:] for row in c]
    for y in range(N):
        for x in range(N):
            if c[y][x] == 0 and any(
                    0 <= x + dx < N and 0 <= y + dy < N and c[y + dy][x + dx] == 1
                    for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                out[y][x] = 2
    return out


def write_png(name, c):
    c = rim(c)
    raw = b""
    for row in c:
        raw += b"\0" + b"".join(
            {0: b"\0\0\0\0", 1: b"\0\0\0\xff", 2: b"\xff\xff\xff\xff"}[v] for v in row)

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(name + ".png", "wb") as f:
        f.write(png)


def main():
    for mode in ("New", "AddTo", "SubFrom", "And"):
        for kind in ("Rect", "Poly", "Lasso", "Magic"):
            c = canvas(); cross(c); shape(c, kind); badge(c, mode)
            write_png(mode + kind + "Selection", c)
    c = canvas()  # four-way arrow
    line(c, 15, 2, 15, 28); line(c, 2, 15, 28, 15)
    for d in range(1, 4):
        line(c, 15 - d, 2 + d, 15 + d, 2 + d); line(c, 15 - d, 28 - d, 15 + d, 28 - d)
        line(c, 2 + d, 15 - d, 2 + d, 15 + d); line(c, 28 - d, 15 - d, 28 - d, 15 + d)
    write_png("MoveImage", c)
    c = canvas(); arrow(c); rect(c, 16, 18, 28, 28, dashed=True); write_png("MoveSelection", c)
    c = canvas(); arrow(c)
    for y in range(18, 29):
        line(c, 16, y, 28, y)
    write_png("MoveSelectionDown", c)
    c = canvas()  # dropper: tip at the lower left
    line(c, 1, 30, 14, 17); line(c, 2, 30, 15, 17); line(c, 1, 29, 14, 16)
    for d in range(0, 6):
        line(c, 14 + d, 12 + d - 6 + 6 - d, 20, 18 - d) if False else None
    for y in range(8, 19):
        line(c, 14, y, 24 - (y - 8) // 2, y - 6 if y > 14 else y)
    circle(c, 24, 7, 4)
    write_png("PickColor", c)
    c = canvas(); cross(c)
    for x in range(21, 30):
        for y in range(3, 11):
            if (x + y) % (2 if x < 24 else 3 if x < 27 else 5) == 0:
                put(c, x, y)
    rect(c, 20, 2, 30, 11)
    write_png("DrawGradient", c)
    c = canvas(); magnifier(c, ""); write_png("ZoomDisable", c)
    c = canvas(); magnifier(c, "+"); write_png("ZoomIn", c)
    c = canvas(); magnifier(c, "-"); write_png("ZoomOut", c)
    c = canvas()  # bucket tipped to the left, paint running from the spout
    pts = [(10, 8), (24, 14), (18, 28), (6, 22)]
    for i in range(4):
        line(c, *pts[i], *pts[(i + 1) % 4])
    line(c, 10, 8, 16, 2); line(c, 16, 2, 24, 14)
    line(c, 6, 22, 2, 24); line(c, 2, 24, 2, 27)
    write_png("PAINTBUCKET", c)


if __name__ == "__main__":
    main()
