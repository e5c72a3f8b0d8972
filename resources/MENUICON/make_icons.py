#!/usr/bin/env python3
"""Draws the 16 x 16 menu icons (RGBA PNG), one per command that shows one. Needs only
the Python standard library; run from anywhere, the files land beside this script.

Shapes are drawn at four times the size and averaged down, which gives soft edges;
the filter icons are small pictures computed pixel by pixel inside a framed tile."""
import math
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 16
SS = 4  # supersampling factor
N = SIZE * SS


def write_png(path, pixels):
    """pixels: SIZE rows of SIZE (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def hexc(s, a=255):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


class Canvas:
    """Premultiplied RGBA at SS times the icon size; coordinates in icon pixels."""

    def __init__(self):
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * N for _ in range(N)]

    def plot(self, X, Y, color):
        if 0 <= X < N and 0 <= Y < N:
            r, g, b, a = color
            a /= 255.0
            pr, pg, pb, pa = self.px[Y][X]
            k = 1.0 - a
            self.px[Y][X] = (r * a + pr * k, g * a + pg * k, b * a + pb * k, a + pa * k)

    def fill(self, inside, color, box=(0, 0, SIZE, SIZE)):
        """Paints every sample whose centre satisfies inside(x, y)."""
        x0, y0, x1, y1 = (max(0, int(math.floor(v * SS))) for v in box)
        for Y in range(y0, min(N, y1 + SS)):
            y = (Y + 0.5) / SS
            for X in range(x0, min(N, x1 + SS)):
                x = (X + 0.5) / SS
                if inside(x, y):
                    self.plot(X, Y, color)

    def rect(self, x0, y0, x1, y1, color):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, color, (x0, y0, x1, y1))

    def frame(self, x0, y0, x1, y1, color, w=1.0):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1 and not (x0 + w <= x < x1 - w and y0 + w <= y < y1 - w),
                  color, (x0, y0, x1, y1))

    def dashed(self, x0, y0, x1, y1, color, dash=2):
        def inside(x, y):
            on_edge = x0 <= x < x1 and y0 <= y < y1 and not (x0 + 1 <= x < x1 - 1 and y0 + 1 <= y < y1 - 1)
            return on_edge and (int(x) + int(y)) // dash % 2 == 0
        self.fill(inside, color, (x0, y0, x1, y1))

    def ellipse(self, cx, cy, rx, ry, color):
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0, color,
                  (cx - rx, cy - ry, cx + rx, cy + ry))

    def ring(self, cx, cy, r, w, color):
        self.fill(lambda x, y: r - w <= math.hypot(x - cx, y - cy) <= r, color, (cx - r, cy - r, cx + r, cy + r))

    def line(self, x0, y0, x1, y1, color, w=1.0):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= w / 2
        self.fill(inside, color, (min(x0, x1) - w, min(y0, y1) - w, max(x0, x1) + w, max(y0, y1) + w))

    def polyline(self, points, color, w=1.0):
        for a, b in zip(points, points[1:]):
            self.line(a[0], a[1], b[0], b[1], color, w)

    def polygon(self, points, color):
        def inside(x, y):
            crossings = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    crossings = not crossings
            return crossings
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(inside, color, (min(xs), min(ys), max(xs), max(ys)))

    def arc(self, cx, cy, r, start, end, color, w=1.6):
        """An arc from angle start to end (degrees, counter-clockwise, 0 = east)."""
        steps = max(4, int(abs(end - start) / 10))
        pts = [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
                cy - r * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]
        self.polyline(pts, color, w)
        return pts

    def arrow_head(self, tip, direction_deg, color, size=3.2):
        a = math.radians(direction_deg)
        ux, uy = math.cos(a), -math.sin(a)
        bx, by = tip[0] - ux * size, tip[1] - uy * size
        self.polygon([tip, (bx - uy * size * 0.7, by + ux * size * 0.7), (bx + uy * size * 0.7, by - ux * size * 0.7)], color)

    def image(self, fn, x0=1, y0=1, x1=15, y1=15):
        """A framed tile whose inside is fn(u, v) -> (r, g, b) for u, v in 0..1."""
        for Y in range(int(y0 * SS), int(y1 * SS)):
            for X in range(int(x0 * SS), int(x1 * SS)):
                u = ((X + 0.5) / SS - x0) / (x1 - x0)
                v = ((Y + 0.5) / SS - y0) / (y1 - y0)
                r, g, b = fn(u, v)
                self.plot(X, Y, (clamp(r), clamp(g), clamp(b), 255))
        self.frame(x0, y0, x1, y1, OUTLINE)

    def pixels(self):
        out = []
        for y in range(SIZE):
            row = []
            for x in range(SIZE):
                r = g = b = a = 0.0
                for Y in range(y * SS, y * SS + SS):
                    for X in range(x * SS, x * SS + SS):
                        pr, pg, pb, pa = self.px[Y][X]
                        r += pr
                        g += pg
                        b += pb
                        a += pa
                n = SS * SS
                a /= n
                if a <= 0:
                    row.append((0, 0, 0, 0))
                else:
                    row.append((clamp(r / n / a), clamp(g / n / a), clamp(b / n / a), clamp(a * 255)))
            out.append(row)
        return out


def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1[:3], c2[:3]))


OUTLINE = hexc("505a64")
PAPER = hexc("ffffff")
BLUE = hexc("2f6fc4")
LIGHT_BLUE = hexc("8fb8ec")
GREEN = hexc("3f9a3a")
RED = hexc("d03a2a")
YELLOW = hexc("f2c230")
ORANGE = hexc("ee8a22")
GREY = hexc("9aa4ae")
DARK = hexc("303840")
SKY = (150, 200, 245)
GRASS = (90, 170, 80)


# ---- shared motifs ----

def page(c, x0=3, y0=1, x1=13, y1=15, fold=3):
    pts = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
    c.polygon(pts, PAPER)
    c.polyline(pts + [pts[0]], OUTLINE, 1)
    c.polyline([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], OUTLINE, 1)


def picture(c, x0=1, y0=3, x1=15, y1=13):
    """A small landscape photograph."""
    def fn(u, v):
        hill = 0.62 + 0.18 * math.sin(u * 5.5)
        if (u - 0.72) ** 2 + (v - 0.3) ** 2 < 0.012:
            return (250, 220, 60)
        return GRASS if v > hill else mix(SKY, (230, 240, 255), v)
    c.image(fn, x0, y0, x1, y1)


def folder(c):
    c.polygon([(1, 4), (6, 4), (7.5, 5.5), (14, 5.5), (14, 13), (1, 13)], hexc("e0a526"))
    c.polygon([(2.5, 7.5), (15, 7.5), (13.5, 13), (1, 13)], hexc("f7cd55"))
    c.polyline([(1, 4), (6, 4), (7.5, 5.5), (14, 5.5), (14, 13), (1, 13), (1, 4)], hexc("94661a"), 0.8)


def magnifier(c, sign=None):
    c.ring(6.5, 6.5, 5.2, 1.6, DARK)
    c.ellipse(6.5, 6.5, 3.7, 3.7, (215, 235, 255, 220))
    c.line(10.3, 10.3, 14.5, 14.5, DARK, 2.4)
    if sign in ("+", "-"):
        c.line(4.4, 6.5, 8.6, 6.5, BLUE, 1.3)
    if sign == "+":
        c.line(6.5, 4.4, 6.5, 8.6, BLUE, 1.3)


def curved_arrow(c, clockwise, color=BLUE, cx=8, cy=8.5, r=5, start=200, sweep=250):
    end = start - sweep if clockwise else start + sweep
    pts = c.arc(cx, cy, r, start, end, color, 1.8)
    tip = pts[-1]
    heading = end - 90 if clockwise else end + 90
    c.arrow_head((tip[0] + 1.4 * math.cos(math.radians(heading)), tip[1] - 1.4 * math.sin(math.radians(heading))),
                 heading, color, 3.0)


def straight_arrow(c, x0, y0, x1, y1, color=BLUE, w=1.5, head=2.8):
    c.line(x0, y0, x1, y1, color, w)
    c.arrow_head((x1, y1), math.degrees(math.atan2(-(y1 - y0), x1 - x0)), color, head)


def noise(seed):
    rnd = random.Random(seed)
    return [[rnd.random() for _ in range(64)] for _ in range(64)]


def smooth_noise(table, u, v, scale):
    x, y = u * scale, v * scale
    x0, y0 = int(x), int(y)
    fx, fy = x - x0, y - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    t = lambda i, j: table[j % 64][i % 64]
    a = t(x0, y0) + (t(x0 + 1, y0) - t(x0, y0)) * fx
    b = t(x0, y0 + 1) + (t(x0 + 1, y0 + 1) - t(x0, y0 + 1)) * fx
    return a + (b - a) * fy


def turbulence(table, u, v):
    return sum(smooth_noise(table, u, v, 3 * 2 ** k) / 2 ** k for k in range(4)) / 1.875


# ---- File ----

def FileNew(c):
    page(c)
    c.ellipse(12, 4, 3, 3, (255, 215, 60, 230))
    c.line(12, 2, 12, 6, hexc("fff3b0"), 0.8)
    c.line(10, 4, 14, 4, hexc("fff3b0"), 0.8)


def FileOpen(c):
    folder(c)
    straight_arrow(c, 9, 11, 9, 2.5, GREEN, 1.6)


def FileAcquire(c):
    c.rect(1, 8, 15, 13, hexc("c8ced4"))
    c.frame(1, 8, 15, 13, OUTLINE)
    c.rect(2.5, 9.5, 13.5, 10.5, hexc("58e070"))
    c.polygon([(3, 8), (4, 2), (12, 2), (13, 8)], hexc("eef2f6"))
    c.polyline([(3, 8), (4, 2), (12, 2), (13, 8)], OUTLINE, 0.8)


def FileHistory(c):
    page(c)
    c.ring(8, 9.5, 4.2, 1.2, BLUE)
    c.line(8, 9.5, 8, 7, BLUE, 1.1)
    c.line(8, 9.5, 10, 10.5, BLUE, 1.1)


def floppy(c, x0=1, y0=1, s=14, color=BLUE):
    x1, y1 = x0 + s, y0 + s
    c.polygon([(x0, y0), (x1 - 2, y0), (x1, y0 + 2), (x1, y1), (x0, y1)], color)
    c.rect(x0 + s * 0.25, y0, x0 + s * 0.75, y0 + s * 0.35, hexc("dfe6ee"))
    c.rect(x0 + s * 0.58, y0 + s * 0.05, x0 + s * 0.68, y0 + s * 0.3, color)
    c.rect(x0 + s * 0.18, y0 + s * 0.55, x0 + s * 0.82, y1, PAPER)


def FileSave(c):
    floppy(c)


def FileSaveAs(c):
    floppy(c, 0.5, 0.5, 11.5)
    c.line(8, 15, 15, 8, ORANGE, 2.2)
    c.polygon([(7, 14), (8, 15), (6.3, 15.7)], DARK)


def FilePrint(c):
    c.rect(4, 1, 12, 6, PAPER)
    c.frame(4, 1, 12, 6, OUTLINE)
    c.rect(1, 6, 15, 12, hexc("9ba6b2"))
    c.frame(1, 6, 15, 12, OUTLINE)
    c.rect(4, 10, 12, 15, PAPER)
    c.frame(4, 10, 12, 15, OUTLINE)
    c.rect(12, 7.5, 13.5, 8.5, hexc("50d050"))


def cross(c, cx, cy, r, color=RED, w=2.2):
    c.line(cx - r, cy - r, cx + r, cy + r, color, w)
    c.line(cx - r, cy + r, cx + r, cy - r, color, w)


def FileClose(c):
    page(c)
    cross(c, 10.5, 11, 3)


def FileCloseAll(c):
    page(c, 1, 0.5, 10, 12)
    page(c, 5, 3, 14, 15.5)
    cross(c, 11.5, 12, 2.6)


def FileQuit(c):
    c.rect(2, 1, 10, 15, hexc("9a6a3a"))
    c.frame(2, 1, 10, 15, hexc("5a3a1a"))
    c.ellipse(8, 8.5, 0.8, 0.8, YELLOW)
    straight_arrow(c, 7, 8, 14.5, 8, RED, 1.8)


# ---- Edit ----

def EditUndo(c):
    curved_arrow(c, False, BLUE, 8.5, 9, 4.5, 10, 200)


def EditRedo(c):
    curved_arrow(c, True, BLUE, 7.5, 9, 4.5, 170, 200)


def EditCut(c):
    c.ring(4.5, 11.5, 2.8, 1.3, RED)
    c.ring(11.5, 11.5, 2.8, 1.3, RED)
    c.line(5.5, 9.3, 11, 1.5, GREY, 1.4)
    c.line(10.5, 9.3, 5, 1.5, GREY, 1.4)


def EditCopy(c):
    page(c, 1, 1, 10, 12, 2.5)
    page(c, 6, 4, 15, 15, 2.5)


def EditPaste(c):
    c.rect(2, 2.5, 12, 15, hexc("c08a4a"))
    c.frame(2, 2.5, 12, 15, hexc("6a4a2a"))
    c.rect(4.5, 1, 9.5, 4, GREY)
    page(c, 7, 6, 15, 15.5, 2)


def EditClear(c):
    c.polygon([(2, 11), (8, 4), (14, 9), (9, 15), (5, 15)], hexc("f08aa0"))
    c.polygon([(2, 11), (5, 7.5), (11, 12.5), (9, 15), (5, 15)], hexc("e8eef4"))
    c.polyline([(2, 11), (8, 4), (14, 9), (9, 15), (5, 15), (2, 11)], OUTLINE, 0.8)


def EditFill(c):
    c.polygon([(2, 7), (7, 2), (12.5, 7.5), (7.5, 12.5)], hexc("dfe6ee"))
    c.polyline([(2, 7), (7, 2), (12.5, 7.5), (7.5, 12.5), (2, 7)], OUTLINE, 0.9)
    c.polygon([(2, 7), (12.5, 7.5), (7.5, 12.5)], BLUE)
    c.ellipse(13.5, 12.5, 1.4, 2.2, BLUE)


def gear(c, cx, cy, r, color):
    pts = []
    for i in range(32):
        a = 2 * math.pi * i / 32
        rr = r if (i // 2) % 2 == 0 else r * 0.72
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.polygon(pts, color)
    c.ellipse(cx, cy, r * 0.32, r * 0.32, PAPER)


def EditSetting(c):
    gear(c, 8, 8, 7, hexc("6a7a8a"))


# ---- Image ----

def ImageResize(c):
    picture(c, 1, 1, 11, 9)
    straight_arrow(c, 8, 9, 14.5, 14.5, RED, 1.5, 3.0)


def ImageRotate(c):
    picture(c, 3, 4, 13, 12)
    curved_arrow(c, True, RED, 8, 8, 7, 160, 120)


def ImageCrop(c):
    picture(c, 4, 4, 12, 12)
    c.polyline([(4, 0.5), (4, 12), (15.5, 12)], DARK, 1.5)
    c.polyline([(0.5, 4), (12, 4), (12, 15.5)], DARK, 1.5)


def ImageDuplicate(c):
    picture(c, 0.5, 0.5, 10.5, 8.5)
    picture(c, 5.5, 7.5, 15.5, 15.5)


def EditProperty(c):
    page(c)
    c.ellipse(8, 5, 1.2, 1.2, BLUE)
    c.rect(7, 7.5, 9, 13, BLUE)


# ---- Rotate and flip ----

def rotate_icon(c, clockwise, sweep):
    picture(c, 3, 5, 11, 11)
    curved_arrow(c, clockwise, RED, 8, 8.5, 6.5, 120 if clockwise else 60, sweep)


def Rotate180(c):
    rotate_icon(c, True, 180)


def Rotate270(c):
    rotate_icon(c, False, 90)


def Rotate90(c):
    rotate_icon(c, True, 90)


def FlipVert(c):
    c.polygon([(2, 7), (14, 7), (8, 1)], BLUE)
    c.polygon([(2, 9), (14, 9), (8, 15)], LIGHT_BLUE)
    c.line(0.5, 8, 15.5, 8, DARK, 0.8)


def FlipHori(c):
    c.polygon([(7, 2), (7, 14), (1, 8)], BLUE)
    c.polygon([(9, 2), (9, 14), (15, 8)], LIGHT_BLUE)
    c.line(8, 0.5, 8, 15.5, DARK, 0.8)


# ---- Adjust ----

def histogram(c, heights, color=DARK):
    c.rect(1, 1, 15, 15, PAPER)
    w = 14 / len(heights)
    for i, h in enumerate(heights):
        c.rect(1 + i * w, 15 - h, 1 + (i + 1) * w, 15, color)
    c.frame(1, 1, 15, 15, OUTLINE)


def AdjustAutoLevel(c):
    histogram(c, [2, 4, 7, 10, 12, 9, 6, 3])
    c.line(8, 1, 8, 15, RED, 1)
    straight_arrow(c, 2, 4, 7, 4, RED, 1.1, 2.2)


def AdjustLevel(c):
    histogram(c, [1, 2, 4, 8, 12, 11, 7, 3, 2, 1])
    c.polygon([(1, 16), (3, 13), (5, 16)], DARK)
    c.polygon([(6, 16), (8, 13), (10, 16)], GREY)
    c.polygon([(11, 16), (13, 13), (15, 16)], PAPER)


def AdjustCurve(c):
    c.rect(1, 1, 15, 15, PAPER)
    for k in (4.5, 8, 11.5):
        c.line(k, 1, k, 15, hexc("d8dde2"), 0.6)
        c.line(1, k, 15, k, hexc("d8dde2"), 0.6)
    pts = [(1 + 14 * t, 15 - 14 * (t + 0.35 * math.sin(math.pi * t))) for t in [i / 12 for i in range(13)]]
    c.polyline([(x, max(1, y)) for x, y in pts], BLUE, 1.4)
    c.frame(1, 1, 15, 15, OUTLINE)


def AdjustBrightnessAndContrast(c):
    c.fill(lambda x, y: math.hypot(x - 8, y - 8) <= 7 and x < 8, hexc("303030"))
    c.fill(lambda x, y: math.hypot(x - 8, y - 8) <= 7 and x >= 8, hexc("f4f4f4"))
    c.ring(8, 8, 7, 0.8, OUTLINE)


def AdjustHsb(c):
    for Y in range(N):
        for X in range(N):
            x, y = (X + 0.5) / SS, (Y + 0.5) / SS
            d = math.hypot(x - 8, y - 8)
            if d <= 7:
                h = (math.degrees(math.atan2(y - 8, x - 8)) + 360) % 360
                r, g, b = hsv(h, min(1.0, d / 7), 1.0)
                c.plot(X, Y, (r, g, b, 255))
    c.ring(8, 8, 7, 0.7, OUTLINE)


def hsv(h, s, v):
    i = int(h // 60) % 6
    f = h / 60 - int(h // 60)
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return clamp(r * 255), clamp(g * 255), clamp(b * 255)


def AdjustColorBalance(c):
    c.line(2, 13, 14, 13, OUTLINE, 1.2)
    c.polygon([(6.5, 13), (8, 6), (9.5, 13)], GREY)
    c.line(2, 6, 14, 6, DARK, 1.2)
    c.ellipse(3, 9, 2.3, 2.3, hexc("20b8d0"))
    c.ellipse(13, 9, 2.3, 2.3, RED)


def AdjustBlackAndWhite(c):
    picture(c)
    c.fill(lambda x, y: 8 <= x < 15 and 3 <= y < 13, (128, 128, 128, 160))


def AdjustChannelMixer(c):
    c.ellipse(8, 5.5, 4.5, 4.5, (230, 40, 40, 180))
    c.ellipse(5, 10.5, 4.5, 4.5, (40, 200, 40, 180))
    c.ellipse(11, 10.5, 4.5, 4.5, (40, 90, 230, 180))


def AdjustInvertColors(c):
    picture(c)
    c.fill(lambda x, y: 8 <= x < 15 and 3 <= y < 13, (255, 255, 255, 255))
    def fn(u, v):
        hill = 0.62 + 0.18 * math.sin((0.5 + u / 2) * 5.5)
        base = GRASS if v > hill else mix(SKY, (230, 240, 255), v)
        return tuple(255 - ch for ch in base)
    c.image(fn, 8, 3, 15, 13)
    c.frame(1, 3, 15, 13, OUTLINE)


def AdjustPosterize(c):
    def fn(u, v):
        level = int(u * 4) / 3
        return mix((40, 60, 160), (250, 210, 80), level)
    c.image(fn)


def AdjustThreshold(c):
    c.image(lambda u, v: (20, 20, 20) if (u - 0.5) ** 2 + (v - 0.45) ** 2 < 0.09 or v > 0.8 else (250, 250, 250))


def AdjustGradientMap(c):
    c.image(lambda u, v: mix((60, 20, 120), (255, 200, 40), u) if v > 0.5 else (int(255 * u),) * 3)


def AdjustDesaturate(c):
    c.ellipse(8, 8, 7, 7, (200, 200, 200, 255))
    c.fill(lambda x, y: math.hypot(x - 8, y - 8) <= 7 and y < 8, hexc("e84a4a"))
    c.ring(8, 8, 7, 0.7, OUTLINE)


def Equalize(c):
    histogram(c, [7, 7, 7, 7, 7, 7, 7], BLUE)
    c.line(1, 4, 15, 4, RED, 0.8)


def HighlightShadow(c):
    c.rect(1, 1, 15, 15, hexc("404850"))
    c.ellipse(8, 8, 4, 4, YELLOW)
    for a in range(0, 360, 45):
        r = math.radians(a)
        c.line(8 + 5 * math.cos(r), 8 + 5 * math.sin(r), 8 + 6.5 * math.cos(r), 8 + 6.5 * math.sin(r), YELLOW, 1)
    c.fill(lambda x, y: x + y > 16 and 1 <= x < 15 and 1 <= y < 15, (0, 0, 0, 110))


# ---- Selection ----

def marquee(c, x0=1, y0=2, x1=15, y1=14):
    c.dashed(x0, y0, x1, y1, DARK)


def SelectionSelectAll(c):
    c.rect(1, 2, 15, 14, hexc("cfe0f6"))
    marquee(c)


def SelectionSelectNone(c):
    marquee(c)
    cross(c, 8, 8, 3, RED, 1.8)


def SelectionInvert(c):
    c.rect(1, 2, 15, 14, hexc("9cc0ee"))
    c.rect(5, 5, 11, 11, PAPER)
    c.dashed(5, 5, 11, 11, DARK, 1)
    marquee(c)


def SelectionColorRange(c):
    c.line(3, 13, 10, 6, hexc("6a7a8a"), 2.2)
    c.ellipse(11.5, 4.5, 2.8, 2.8, DARK)
    c.ellipse(3, 13, 1.4, 1.4, RED)


def SelectionBorder(c):
    marquee(c, 1, 1, 15, 15)
    marquee(c, 4, 4, 12, 12)


def SelectionExpand(c):
    marquee(c, 5, 5, 11, 11)
    for (x0, y0, x1, y1) in ((5, 5, 1.5, 1.5), (11, 5, 14.5, 1.5), (5, 11, 1.5, 14.5), (11, 11, 14.5, 14.5)):
        straight_arrow(c, x0, y0, x1, y1, BLUE, 1.1, 2.2)


def SelectionShrink(c):
    marquee(c, 1, 1, 15, 15)
    for (x0, y0, x1, y1) in ((3, 3, 6.5, 6.5), (13, 3, 9.5, 6.5), (3, 13, 6.5, 9.5), (13, 13, 9.5, 9.5)):
        straight_arrow(c, x0, y0, x1, y1, BLUE, 1.1, 2.2)


# ---- Filters: pictures computed per pixel ----

def soft_spot(u, v, sharp):
    d = math.hypot(u - 0.5, v - 0.5)
    t = max(0.0, min(1.0, (0.38 - d) * sharp))
    return mix((235, 240, 250), (40, 90, 200), t)


def GaussianBlur(c):
    c.image(lambda u, v: soft_spot(u, v, 3))


def RadialBlur(c):
    c.image(lambda u, v: mix((240, 240, 250), (60, 90, 200),
                             0.5 + 0.5 * math.cos(math.hypot(u - 0.5, v - 0.5) * 30)))


def ZoomBlur(c):
    c.image(lambda u, v: mix((245, 245, 250), (220, 120, 30),
                             0.5 + 0.5 * math.cos(math.atan2(v - 0.5, u - 0.5) * 8)) if math.hypot(u - .5, v - .5) > .12 else (250, 220, 80))


def MotionBlur(c):
    c.image(lambda u, v: mix((240, 245, 250), (50, 100, 200), max(0, min(1, (u - 0.1) * 1.6)))
            if 0.3 < v < 0.7 else (240, 245, 250))
    c.line(2, 5, 6, 5, GREY, 0.8)
    c.line(2, 11, 6, 11, GREY, 0.8)


def SurfaceBlur(c):
    c.image(lambda u, v: (70, 130, 210) if u < 0.5 else mix((250, 240, 200), (230, 180, 90), v))


def Unfocus(c):
    c.image(lambda u, v: soft_spot(u, v, 1.4))


def FrostedGlass(c):
    t = noise(3)
    c.image(lambda u, v: mix((200, 225, 250), (90, 140, 210), t[int(v * 56)][int(u * 56)] * 0.8))


def Polar(c):
    def fn(u, v):
        r = math.hypot(u - 0.5, v - 0.5) * 2
        a = math.atan2(v - 0.5, u - 0.5)
        on = (int(r * 4) + int((a + math.pi) / (math.pi / 4))) % 2 == 0
        return (70, 110, 200) if on else (235, 240, 250)
    c.image(fn)


def grid(u, v, k=5):
    return (60, 100, 180) if min(abs(u * k - round(u * k)), abs(v * k - round(v * k))) < 0.12 else (240, 244, 250)


def Pinch(c):
    def fn(u, v):
        dx, dy = u - 0.5, v - 0.5
        d = math.hypot(dx, dy)
        s = 1 + 0.9 * max(0, 0.5 - d)
        return grid(0.5 + dx * s, 0.5 + dy * s)
    c.image(fn)


def Twist(c):
    def fn(u, v):
        dx, dy = u - 0.5, v - 0.5
        d = math.hypot(dx, dy)
        a = math.atan2(dy, dx) + (0.5 - d) * 6
        return mix((240, 245, 250), (200, 60, 120), 0.5 + 0.5 * math.cos(a * 3))
    c.image(fn)


def Tile(c):
    colors = [(230, 120, 60), (80, 150, 220), (90, 180, 90), (240, 200, 70)]
    def fn(u, v):
        i, j = int(u * 3), int(v * 3)
        fu, fv = u * 3 - i, v * 3 - j
        if fu < 0.1 or fv < 0.1:
            return (255, 255, 255)
        return colors[(i + 2 * j) % 4]
    c.image(fn)


def PolarInversion(c):
    def fn(u, v):
        dx, dy = u - 0.5, v - 0.5
        d2 = dx * dx + dy * dy + 1e-6
        return grid(0.5 + dx * 0.08 / d2, 0.5 + dy * 0.08 / d2, 3)
    c.image(fn)


def Displace(c):
    def fn(u, v):
        shift = 0.15 if int(v * 5) % 2 else 0.0
        return (60, 120, 200) if 0.3 < (u + shift) % 1.0 < 0.65 else (240, 240, 245)
    c.image(fn)


def Kaleidoscope(c):
    def fn(u, v):
        a = math.atan2(v - 0.5, u - 0.5)
        seg = abs(((a / (math.pi / 3)) % 2) - 1)
        d = math.hypot(u - 0.5, v - 0.5)
        return mix((250, 90, 60), (60, 80, 220), seg) if d < 0.48 else (245, 245, 250)
    c.image(fn)


def shape(u, v):
    return (u - 0.45) ** 2 / 0.09 + (v - 0.5) ** 2 / 0.06 < 1 or (0.55 < u < 0.9 and 0.2 < v < 0.45)


def edges(u, v, inside_color, outside_color, line_color, width=0.06):
    here = shape(u, v)
    near = any(shape(u + du, v + dv) != here for du, dv in ((width, 0), (-width, 0), (0, width), (0, -width)))
    if near:
        return line_color
    return inside_color if here else outside_color


def FindEdges(c):
    c.image(lambda u, v: edges(u, v, (250, 250, 250), (250, 250, 250), (40, 80, 160)))


def Emboss(c):
    def fn(u, v):
        a, b = shape(u - 0.05, v - 0.05), shape(u + 0.05, v + 0.05)
        return (250, 250, 250) if a and not b else (80, 80, 80) if b and not a else (165, 165, 165)
    c.image(fn)


def Relief(c):
    def fn(u, v):
        a, b = shape(u - 0.06, v - 0.06), shape(u + 0.06, v + 0.06)
        base = (200, 170, 120)
        return mix(base, (255, 250, 230), 0.8) if a and not b else mix(base, (60, 40, 20), 0.7) if b and not a else base
    c.image(fn)


def EdgeDetect(c):
    c.image(lambda u, v: edges(u, v, (10, 10, 10), (10, 10, 10), (120, 255, 140)))


def OutLine(c):
    c.image(lambda u, v: edges(u, v, (250, 250, 250), (250, 250, 250), (20, 20, 20), 0.04))


def Sharpen(c):
    c.polygon([(8, 1), (13, 15), (3, 15)], BLUE)
    c.polygon([(8, 1), (8, 15), (3, 15)], LIGHT_BLUE)
    c.polyline([(8, 1), (13, 15), (3, 15), (8, 1)], OUTLINE, 0.8)


def Clouds(c):
    t = noise(11)
    c.image(lambda u, v: mix((60, 110, 210), (255, 255, 255), turbulence(t, u, v) ** 1.4))


def Terrain(c):
    t = noise(5)
    def fn(u, v):
        h = turbulence(t, u, 0.3) * 0.6 + 0.2
        if v < 1 - h:
            return mix((120, 180, 240), (210, 230, 250), v)
        return mix((250, 250, 250), (70, 120, 60), min(1, (v - (1 - h)) * 5))
    c.image(fn)


def Fire(c):
    flame = [(8, 0.5), (11, 5), (12.5, 9), (11.5, 13), (8, 15), (4.5, 13), (3.5, 9), (5.5, 6), (6.5, 8), (7, 4)]
    c.polygon(flame, hexc("e84a1a"))
    c.polygon([(8, 6), (10, 10), (9.5, 13), (8, 14), (6.5, 13), (6, 10)], hexc("f8c830"))


def Fractal(c):
    def fn(u, v):
        z, k = 0j, complex(u * 2.8 - 2.0, v * 2.4 - 1.2)
        for i in range(24):
            z = z * z + k
            if abs(z) > 2:
                return mix((20, 20, 60), (250, 160, 40), i / 24)
        return (10, 10, 30)
    c.image(fn)


def OilPainting(c):
    c.image(lambda u, v: mix((240, 180, 80), (80, 60, 160), 0.5 + 0.5 * math.sin(u * 9 + math.sin(v * 7) * 2)))
    c.line(9, 15, 15, 9, hexc("8a5a2a"), 2.0)


def SoftGlow(c):
    c.image(lambda u, v: mix((255, 250, 230), (120, 90, 60), min(1, math.hypot(u - 0.5, v - 0.45) * 2.2)))


def SoftenPortrait(c):
    c.ellipse(8, 8.5, 5.5, 6.5, hexc("f6cfae"))
    c.ellipse(6, 7.5, 0.8, 0.9, DARK)
    c.ellipse(10, 7.5, 0.8, 0.9, DARK)
    c.arc(8, 9.5, 2.5, 200, 340, hexc("c0504a"), 1.0)
    c.fill(lambda x, y: y < 4.8 and math.hypot(x - 8, y - 7) < 6.6, hexc("6a4028"))


def Weave(c):
    def fn(u, v):
        i, j = int(u * 4), int(v * 4)
        over = (i + j) % 2 == 0
        fu, fv = u * 4 - i, v * 4 - j
        if over:
            return (220, 170, 90) if 0.15 < fv < 0.85 else (120, 80, 40)
        return (90, 130, 200) if 0.15 < fu < 0.85 else (40, 60, 110)
    c.image(fn)


def GradientBlock(c):
    c.image(lambda u, v: mix(mix((230, 70, 60), (250, 220, 70), int(u * 4) / 3), (60, 90, 200), int(v * 4) / 3 * 0.6))


def AddNoise(c):
    t = noise(7)
    c.image(lambda u, v: mix((90, 140, 220), (250, 250, 250), t[int(v * 40)][int(u * 40)]))


def ReduceNoise(c):
    t = noise(7)
    c.image(lambda u, v: mix((90, 140, 220), (250, 250, 250), 0.3 + 0.4 * smooth_noise(t, u, v, 3)))


def Median(c):
    c.image(lambda u, v: (70, 120, 200) if int(u * 3) == 1 and int(v * 3) == 1 else (210, 220, 235))
    c.frame(5.6, 5.6, 10.4, 10.4, (250, 250, 250, 255))


def RemoveRedEye(c):
    c.ellipse(8, 8, 7, 4.5, PAPER)
    c.ellipse(8, 8, 3.5, 3.5, hexc("4a8ad0"))
    c.ellipse(8, 8, 1.7, 1.7, RED)
    c.fill(lambda x, y: ((x - 8) / 7) ** 2 + ((y - 8) / 4.5) ** 2 <= 1 and ((x - 8) / 6.2) ** 2 + ((y - 8) / 3.7) ** 2 > 1,
           OUTLINE)


def Fragment(c):
    def fn(u, v):
        a = soft_spot(u - 0.08, v - 0.08, 6)
        b = soft_spot(u + 0.08, v + 0.08, 6)
        return tuple((x + y) / 2 for x, y in zip(a, b))
    c.image(fn)


def Masic(c):
    rnd = random.Random(9)
    cells = [[mix((60, 120, 210), (250, 200, 80), rnd.random()) for _ in range(4)] for _ in range(4)]
    c.image(lambda u, v: cells[min(3, int(v * 4))][min(3, int(u * 4))])


def StainedGlass(c):
    rnd = random.Random(4)
    seeds = [(rnd.random(), rnd.random(), hsv(rnd.random() * 360, 0.7, 0.95)) for _ in range(7)]
    def fn(u, v):
        d = sorted((math.hypot(u - x, v - y), col) for x, y, col in seeds)
        return (30, 30, 30) if d[1][0] - d[0][0] < 0.05 else d[0][1]
    c.image(fn)


def BrushMetal(c):
    t = noise(13)
    c.image(lambda u, v: (int(150 + 70 * t[int(v * 60)][3]),) * 3)


def Wood(c):
    t = noise(2)
    def fn(u, v):
        ring = math.hypot(u - 0.1, v * 0.4 - 0.1) * 18 + smooth_noise(t, u, v, 4) * 2
        return mix((200, 140, 80), (130, 80, 40), 0.5 + 0.5 * math.sin(ring))
    c.image(fn)


def PerlinNoise(c):
    t = noise(17)
    c.image(lambda u, v: (int(255 * turbulence(t, u, v)),) * 3)


def Marble(c):
    t = noise(19)
    c.image(lambda u, v: mix((240, 240, 235), (60, 70, 90), abs(math.sin(u * 6 + turbulence(t, u, v) * 6)) ** 6))


def Checkerboard(c):
    c.image(lambda u, v: (40, 40, 40) if (int(u * 4) + int(v * 4)) % 2 else (245, 245, 245))


def ApplyTexture(c):
    c.image(lambda u, v: mix((230, 200, 150), (160, 110, 60), 0.5 + 0.5 * math.sin(u * 25) * math.sin(v * 25)))


def Crystalize(c):
    rnd = random.Random(21)
    seeds = [(rnd.random(), rnd.random(), mix((70, 140, 220), (200, 235, 255), rnd.random())) for _ in range(9)]
    c.image(lambda u, v: min((math.hypot(u - x, v - y), col) for x, y, col in seeds)[1])


def PencilSketch(c):
    c.rect(1, 1, 15, 15, PAPER)
    for k in range(4):
        c.line(2 + k * 2, 13, 5 + k * 2, 6, GREY, 0.6)
    c.polygon([(6, 12), (13, 3), (15, 5), (8, 14)], hexc("f2c230"))
    c.polygon([(6, 12), (8, 14), (5, 15)], hexc("f6d9b0"))
    c.frame(1, 1, 15, 15, OUTLINE)


def Dream(c):
    c.image(lambda u, v: mix((250, 220, 240), (150, 160, 240), math.hypot(u - 0.5, v - 0.5) * 1.6))
    c.ellipse(8, 8, 3, 3, (255, 255, 255, 200))


def InkSketch(c):
    c.rect(1, 1, 15, 15, PAPER)
    c.polyline([(3, 12), (5, 6), (8, 10), (11, 4), (13, 12)], DARK, 1.1)
    c.ellipse(12.5, 13, 1.2, 0.9, DARK)
    c.frame(1, 1, 15, 15, OUTLINE)


# ---- View and help ----

def ViewZoomIn(c):
    magnifier(c, "+")


def ViewZoomOut(c):
    magnifier(c, "-")


def ViewActualSize(c):
    magnifier(c)
    c.line(5, 4.5, 5, 8.5, BLUE, 1.1)
    c.ellipse(6.7, 5.5, 0.5, 0.5, BLUE)
    c.ellipse(6.7, 7.5, 0.5, 0.5, BLUE)
    c.line(8.3, 4.5, 8.3, 8.5, BLUE, 1.1)


def ViewZoomToWindow(c):
    c.frame(0.5, 0.5, 15.5, 15.5, BLUE)
    magnifier(c)


def ViewZoomToSelection(c):
    c.dashed(0.5, 0.5, 15.5, 15.5, DARK)
    magnifier(c)


def HelpCheckForUpdate(c):
    c.ellipse(7, 7, 6, 6, hexc("5a9ae0"))
    c.fill(lambda x, y: math.hypot(x - 7, y - 7) <= 6 and (math.sin(x * 1.3) + math.cos(y * 1.1)) > 0.6, hexc("58b058"))
    c.ring(7, 7, 6, 0.6, OUTLINE)
    straight_arrow(c, 12.5, 15.5, 12.5, 8.5, hexc("f08a20"), 1.8, 3.2)


ICONS = [
    FileNew, FileOpen, FileAcquire, FileHistory, FileSave, FileSaveAs, FilePrint, FileClose, FileCloseAll, FileQuit,
    EditUndo, EditRedo, EditCut, EditCopy, EditPaste, EditClear, EditFill, EditSetting,
    ImageResize, ImageRotate, ImageCrop, ImageDuplicate, EditProperty,
    Rotate180, Rotate270, Rotate90, FlipVert, FlipHori,
    AdjustAutoLevel, AdjustLevel, AdjustCurve, AdjustBrightnessAndContrast, AdjustHsb, AdjustColorBalance,
    AdjustBlackAndWhite, AdjustChannelMixer, AdjustInvertColors, AdjustPosterize, AdjustThreshold,
    AdjustGradientMap, AdjustDesaturate, Equalize, HighlightShadow,
    SelectionSelectAll, SelectionSelectNone, SelectionInvert, SelectionColorRange, SelectionBorder,
    SelectionExpand, SelectionShrink,
    GaussianBlur, RadialBlur, ZoomBlur, MotionBlur, SurfaceBlur, Unfocus,
    FrostedGlass, Polar, Pinch, Twist, Tile, PolarInversion, Displace, Kaleidoscope,
    FindEdges, Emboss, Relief, EdgeDetect, OutLine, Sharpen,
    Clouds, Terrain, Fire, Fractal,
    OilPainting, SoftGlow, SoftenPortrait, Weave, GradientBlock,
    AddNoise, ReduceNoise, Median, RemoveRedEye, Fragment, Masic, StainedGlass,
    BrushMetal, Wood, PerlinNoise, Marble, Checkerboard, ApplyTexture, Crystalize,
    PencilSketch, Dream, InkSketch,
    ViewZoomIn, ViewZoomOut, ViewActualSize, ViewZoomToWindow, ViewZoomToSelection, HelpCheckForUpdate,
]
# Resource names that are no Python names.
NAMES = {Terrain: "2DTerrain"}


def main():
    for draw in ICONS:
        c = Canvas()
        draw(c)
        write_png(os.path.join(HERE, NAMES.get(draw, draw.__name__) + ".png"), c.pixels())


if __name__ == "__main__":
    main()
