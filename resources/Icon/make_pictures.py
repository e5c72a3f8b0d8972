#!/usr/bin/env python3
"""Draws the main window's own pictures: the program's window icon (here) and the
navigator's zoom buttons and the histogram's placeholder pictures (in ../ToolBox).
Needs only the Python standard library; run from anywhere, the files land in the
folders named. An optional argument names another folder to write both sets into."""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def write_png(path, pixels, width, height):
    """pixels: rows of (r, g, b, a)."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Canvas:
    """A small RGBA drawing surface; colours are (r, g, b) or (r, g, b, a)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def set(self, x, y, c):
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c if len(c) == 4 else (c[0], c[1], c[2], 255)

    def rect(self, x0, y0, x1, y1, fill=None, edge=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                on_edge = x in (x0, x1) or y in (y0, y1)
                if edge and on_edge:
                    self.set(x, y, edge)
                elif fill:
                    self.set(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.set(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def polyline(self, pts, c, closed=False):
        for a, b in zip(pts, pts[1:] + (pts[:1] if closed else [])):
            self.line(a[0], a[1], b[0], b[1], c)

    def ellipse(self, cx, cy, rx, ry, fill):
        for y in range(self.h):
            for x in range(self.w):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 < 1.0:
                    self.set(x, y, fill)

    def polygon(self, pts, fill):
        for y in range(self.h):
            xs = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= y + 0.5 < y1) or (y1 <= y + 0.5 < y0):
                    xs.append(x0 + (y + 0.5 - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.set(x, y, fill)

    def save(self, path):
        write_png(path, self.px, self.w, self.h)


GREY = (136, 138, 133)
DARK = (46, 52, 54)
GREEN = (78, 154, 6)
YELLOW = (237, 212, 0)
ORANGE = (245, 121, 0)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def zoom_button(big, state):
    """The navigator's zoom buttons: a small hill zooms out, a large one zooms in."""
    c = Canvas(16, 16)
    face = {"Normal": (236, 233, 216), "Over": (255, 244, 204), "Down": (200, 196, 180), "Disabled": (236, 233, 216)}[state]
    c.rect(0, 0, 15, 15, face, GREY if state != "Over" else ORANGE)
    hill = GREY if state == "Disabled" else GREEN
    sun = (200, 200, 200) if state == "Disabled" else YELLOW
    d = 1 if state == "Down" else 0
    if big:
        c.polygon([(2 + d, 13 + d), (7 + d, 4 + d), (10 + d, 9 + d), (11 + d, 7 + d), (14 + d, 13 + d)], hill)
        c.ellipse(11 + d, 4 + d, 1.8, 1.8, sun)
    else:
        c.polygon([(5 + d, 12 + d), (8 + d, 7 + d), (11 + d, 12 + d)], hill)
        c.ellipse(10 + d, 6 + d, 1, 1, sun)
    return c


def blank_histogram(w, h):
    """What the histogram shows without an image: an empty chart with faint quarter lines."""
    c = Canvas(w, h)
    c.rect(0, 0, w - 1, h - 1, (250, 250, 250), (160, 160, 160))
    for k in range(1, 4):
        x = k * (w - 1) // 4
        for y in range(1, h - 1, 3):
            c.set(x, y, (215, 215, 215))
    return c


def cache_mark():
    """The mark of a histogram computed from a sample: a small warning sign."""
    c = Canvas(11, 11)
    c.polygon([(5.5, 0), (11, 10.5), (0, 10.5)], YELLOW)
    c.polyline([(5, 0), (10, 10), (0, 10)], (160, 120, 0), closed=True)
    c.line(5, 3, 5, 7, DARK)
    c.set(5, 9, DARK)
    return c


def window_icon(n=48):
    """A picture on a rounded blue tile: hills under a sun."""
    c = Canvas(n, n)
    r = n // 6
    for y in range(n):
        for x in range(n):
            cx = min(max(x, r), n - 1 - r)
            cy = min(max(y, r), n - 1 - r)
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                c.set(x, y, mix((32, 74, 135), (114, 159, 207), y / n))
    s = n / 48
    c.polygon([(6 * s, 40 * s), (19 * s, 20 * s), (27 * s, 31 * s), (32 * s, 25 * s), (42 * s, 40 * s)], (138, 226, 52))
    c.ellipse(35 * s, 13 * s, 5 * s, 5 * s, (252, 233, 79))
    c.polygon([(6 * s, 40 * s), (42 * s, 40 * s), (42 * s, 42 * s), (6 * s, 42 * s)], GREEN)
    return c


def main():
    icon_dir = sys.argv[1] if len(sys.argv) > 1 else HERE
    toolbox = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "ToolBox")
    for big, stem in ((False, "PanZoomOut"), (True, "PanZoomIn")):
        for state in ("Down", "Normal", "Over", "Disabled"):
            zoom_button(big, state).save(os.path.join(toolbox, stem + state + ".png"))
    blank_histogram(196, 100).save(os.path.join(toolbox, "BlankHistGramSmall.png"))
    blank_histogram(256, 128).save(os.path.join(toolbox, "BlankHistGramBig.png"))
    cache_mark().save(os.path.join(toolbox, "CacheLevelMouseInPicture.png"))
    window_icon().save(os.path.join(icon_dir, "TessaLine.png"))


if __name__ == "__main__":
    main()
