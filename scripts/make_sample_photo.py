#!/usr/bin/env python3
"""Renders the about box's sample picture: a lake landscape at dusk, 495 x 361.

Everything is computed here from a fixed seed (value noise, ridges, a sun, a lake with
its reflection, a meadow with flowers), written as PPM and encoded as a baseline
three-component JPEG with ImageMagick. Run from the repository root:

    python3 scripts/make_sample_photo.py resources/Resource/Tovi.jpg
"""
import math
import os
import random
import subprocess
import sys
import tempfile

W, H = 495, 361
HORIZON = 212  # first row of the lake


class ValueNoise:
    def __init__(self, seed, size=256):
        rnd = random.Random(seed)
        self.size = size
        self.values = [rnd.random() for _ in range(size * size)]

    def at(self, x, y):
        n = self.size
        x0, y0 = math.floor(x), math.floor(y)
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        v = self.values
        i0, i1 = x0 % n, (x0 + 1) % n
        j0, j1 = (y0 % n) * n, ((y0 + 1) % n) * n
        top = v[j0 + i0] + (v[j0 + i1] - v[j0 + i0]) * fx
        bottom = v[j1 + i0] + (v[j1 + i1] - v[j1 + i0]) * fx
        return top + (bottom - top) * fy

    def fractal(self, x, y, octaves):
        total, amp, norm = 0.0, 1.0, 0.0
        for _ in range(octaves):
            total += self.at(x, y) * amp
            norm += amp
            x, y, amp = x * 2.03, y * 2.03, amp * 0.5
        return total / norm


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def clamp(v):
    return 0 if v < 0 else 255 if v > 255 else int(v + 0.5)


noise = ValueNoise(20231)
detail = ValueNoise(777)
SUN = (352.0, 118.0)

# Three mountain ridges, far to near: a height per column.
RIDGES = []
for k, (base, amp, scale, colour) in enumerate([
        (150, 70, 0.008, (118, 104, 160)),
        (172, 55, 0.014, (78, 70, 120)),
        (196, 38, 0.022, (40, 58, 72))]):
    heights = [base - amp * noise.fractal(x * scale + 17 * k, 3.7 * k, 5) for x in range(W)]
    RIDGES.append((heights, colour))


def sky(x, y):
    t = y / HORIZON
    c = mix((34, 46, 112), (250, 160, 92), t ** 1.6)
    d = math.hypot(x - SUN[0], y - SUN[1])
    glow = math.exp(-d / 60.0)
    c = mix(c, (255, 236, 180), min(1.0, glow))
    if d < 17:
        c = (255, 248, 214)
    cloud = noise.fractal(x * 0.012, y * 0.045 + 40, 5)
    if cloud > 0.55 and y < 170:
        a = min(1.0, (cloud - 0.55) * 4)
        lit = (255, 196, 170) if y > 90 else (214, 150, 176)
        c = mix(c, lit, a * 0.85)
    return c


def land(x, y):
    """The scene above the lake's edge, or None where the sky shows."""
    colour = None
    for heights, rc in RIDGES:
        if y >= heights[x]:
            depth = (y - heights[x]) / 60.0
            shade = 0.75 + 0.5 * detail.fractal(x * 0.05, y * 0.05, 3)
            colour = tuple(min(255, ch * shade * (1.0 - 0.25 * min(1.0, depth))) for ch in rc)
    # A pagoda on the nearest ridge.
    px = 120
    ground = RIDGES[2][0][px]
    for level in range(5):
        top = ground - 14 - level * 11
        half = 15 - level * 2
        if top - 3 <= y <= top and abs(x - px) <= half + 3:
            colour = (30, 22, 28)
        elif top < y <= top + 8 and abs(x - px) <= half - 4:
            colour = (150, 48, 40) if (x + level) % 5 else (255, 210, 120)
    if abs(x - px) <= 1 and ground - 80 <= y < ground - 58:
        colour = (30, 22, 28)
    return colour


def scene_above(x, y):
    c = land(x, y)
    return c if c is not None else sky(x, y)


def meadow(x, y):
    t = (y - 300) / (H - 300)
    c = mix((44, 96, 40), (86, 150, 50), t)
    g = detail.fractal(x * 0.2, y * 0.3, 3)
    c = tuple(ch * (0.7 + 0.6 * g) for ch in c)
    rnd = random.Random(x * 7919 + y * 104729)
    if rnd.random() < 0.03 + 0.05 * t:
        c = [(236, 64, 96), (250, 220, 60), (245, 245, 250), (170, 90, 220)][rnd.randrange(4)]
    return c


def lake(x, y):
    shore = 300 + 8 * noise.fractal(x * 0.02, 9.0, 3)
    if y >= shore:
        return meadow(x, y)
    mirror = 2 * HORIZON - y - 1
    wobble = 3.0 * math.sin(y * 0.45 + 2.0 * noise.fractal(x * 0.03, y * 0.2, 2))
    mx = min(W - 1, max(0, int(x + wobble)))
    c = scene_above(mx, max(0, mirror))
    depth = (y - HORIZON) / (H - HORIZON)
    c = mix(c, (20, 40, 70), 0.3 + 0.4 * depth)
    if abs(x - SUN[0]) < 30 - 20 * depth and noise.at(x * 0.3, y * 1.7) > 0.62:
        c = mix(c, (255, 230, 170), 0.8)
    return c


def render():
    rows = bytearray()
    for y in range(H):
        for x in range(W):
            c = scene_above(x, y) if y < HORIZON else lake(x, y)
            rows += bytes(clamp(ch) for ch in c)
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/Resource/Tovi.jpg"
    pixels = render()
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "scene.ppm")
        with open(ppm, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (W, H))
            f.write(pixels)
        subprocess.run(["convert", ppm, "-strip", "-quality", "90", "-interlace", "none",
                        "-colorspace", "sRGB", "-type", "TrueColor", out], check=True)


if __name__ == "__main__":
    main()
