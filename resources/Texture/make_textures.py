#!/usr/bin/env python3
"""Draws the eleven built-in pictures of the texture filter, each seamless (its right
edge meets its left, its bottom its top), and writes them as GIF or JPEG with the
netpbm tools (pnmquant, ppmtogif, pnmtojpeg).

Run from this folder; the pictures are kept in the repository, this script only
records how they were drawn."""
import math
import random
import subprocess


def tile_noise(w, h, cells, seed):
    """Smooth value noise that repeats every w x h pixels (cells lattice points a side)."""
    rnd = random.Random(seed)
    grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        gx, gy = x * cells / w, y * cells / h
        x0, y0 = int(gx) % cells, int(gy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        fx, fy = gx - int(gx), gy - int(gy)
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        top = grid[y0][x0] * (1 - fx) + grid[y0][x1] * fx
        bottom = grid[y1][x0] * (1 - fx) + grid[y1][x1] * fx
        return top * (1 - fy) + bottom * fy

    return at


def fractal(w, h, seed, octaves=4, base=4):
    layers = [tile_noise(w, h, base << i, seed + i) for i in range(octaves)]

    def at(x, y):
        total, weight, amp = 0.0, 0.0, 1.0
        for layer in layers:
            total += layer(x, y) * amp
            weight += amp
            amp *= 0.5
        return total / weight

    return at


def clamp(v):
    return max(0, min(255, int(round(v))))


def grey(v):
    g = clamp(v)
    return (g, g, g)


def brick(w, h):
    n = fractal(w, h, 1)
    rows, bw, mortar = 4, 48, 3
    bh = h // rows

    def px(x, y):
        row = y // bh
        xx = (x + (bw // 2 if row % 2 else 0)) % w
        joint = y % bh < mortar or xx % bw < mortar
        v = n(x, y)
        return (clamp(200 + 30 * v),) * 3 if joint else (clamp(150 + 60 * v), clamp(70 + 40 * v), clamp(50 + 30 * v))

    return px


def canvas(w, h):
    n = fractal(w, h, 2, 3, 8)

    def px(x, y):
        weave = 0.5 + 0.25 * math.sin(2 * math.pi * x * 40 / w) + 0.25 * math.sin(2 * math.pi * y * 40 / h)
        return grey(150 + 60 * weave + 40 * (n(x, y) - 0.5))

    return px


def checker_plate(w, h):
    # Raised diamond treads in two directions on a steel ground.
    def px(x, y):
        cell = 26
        cx, cy = x % cell - cell / 2, y % cell - cell / 2
        horizontal = ((x // cell + y // cell) % 2) == 0
        a, b = (cx, cy) if horizontal else (cy, cx)
        ridge = abs(a) < 9 and abs(b) < 2.2 - abs(a) / 9
        shade = 120 + (60 if ridge else 0) + (20 if ridge and b < 0 else 0)
        return grey(shade)

    return px


def pinwheel(w, h):
    def px(x, y):
        cell = 50
        cx, cy = (x % cell) - cell / 2 + 0.5, (y % cell) - cell / 2 + 0.5
        sector = int((math.atan2(cy, cx) + math.pi) / (math.pi / 4)) % 8
        r = math.hypot(cx, cy)
        v = 200 if sector % 2 == 0 else 90
        return grey(v - r * 1.2)

    return px


def sandstone(w, h):
    n = fractal(w, h, 3, 5, 4)
    grain = tile_noise(w, h, 64, 9)

    def px(x, y):
        v = n(x, y) * 0.8 + grain(x, y) * 0.2
        bands = 0.5 + 0.5 * math.sin(2 * math.pi * (y * 3 / h + v))
        return (clamp(170 + 50 * bands), clamp(140 + 45 * bands), clamp(100 + 35 * bands))

    return px


def weave(w, h):
    def px(x, y):
        strip = 16
        over = ((x // strip) + (y // strip)) % 2 == 0
        t = (y % strip) / strip if over else (x % strip) / strip
        v = 90 + 120 * math.sin(math.pi * t)
        return grey(v)

    return px


def wood(w, h, seed, rings):
    n = fractal(w, h, seed, 3, 3)

    def px(x, y):
        v = math.sin(2 * math.pi * (y * rings / h + 0.6 * n(x, y) + 0.15 * math.sin(2 * math.pi * x / w)))
        v = 0.5 + 0.5 * v
        return (clamp(120 + 80 * v), clamp(75 + 55 * v), clamp(40 + 30 * v))

    return px


def wood_floor(w, h):
    grain = wood(w, h, 4, 10)
    board = 25

    def px(x, y):
        r, g, b = grain((x + (y // board) * 17) % w, y)
        if y % board == 0:
            return (r // 2, g // 2, b // 2)
        shift = ((y // board) * 13) % 3 * 12
        return (clamp(r - shift), clamp(g - shift), clamp(b - shift))

    return px


def pebbles(w, h):
    rnd = random.Random(5)
    points = [(rnd.random() * w, rnd.random() * h, rnd.randint(90, 210)) for _ in range(18)]

    def px(x, y):
        best, second, shade = 1e9, 1e9, 0
        for px_, py_, s in points:
            dx = min(abs(x - px_), w - abs(x - px_))
            dy = min(abs(y - py_), h - abs(y - py_))
            d = math.hypot(dx, dy)
            if d < best:
                best, second, shade = d, best, s
            elif d < second:
                second = d
        edge = second - best
        return grey(shade * min(1.0, edge / 6.0))

    return px


def water(w, h):
    n = fractal(w, h, 6, 3, 3)

    def px(x, y):
        v = 0.5 + 0.25 * math.sin(2 * math.pi * (x / w + 2 * n(x, y))) + 0.25 * math.sin(2 * math.pi * (y * 2 / h + n(y, x)))
        return (clamp(40 + 60 * v), clamp(100 + 80 * v), clamp(160 + 90 * v))

    return px


def paper(w, h):
    n = fractal(w, h, 7, 5, 8)

    def px(x, y):
        return grey(215 + 35 * (n(x, y) - 0.5))

    return px


def ppm(w, h, px):
    out = bytearray(b"P6\n%d %d\n255\n" % (w, h))
    for y in range(h):
        for x in range(w):
            out += bytes(px(x, y))
    return bytes(out)


def write(name, kind, w, h, maker):
    data = ppm(w, h, maker(w, h))
    if kind == "gif":
        quant = subprocess.run(["pnmquant", "256"], input=data, capture_output=True, check=True).stdout
        body = subprocess.run(["ppmtogif"], input=quant, capture_output=True, check=True).stdout
    else:
        body = subprocess.run(["pnmtojpeg", "--quality=90"], input=data, capture_output=True, check=True).stdout
    with open("%s.%s" % (name, kind), "wb") as f:
        f.write(body)


TEXTURES = [
    ("Brick", "gif", 96, 96, brick),
    ("Canvas", "jpg", 160, 160, canvas),
    ("huanwengangban", "gif", 52, 52, checker_plate),
    ("zhifengche", "jpg", 100, 100, pinwheel),
    ("shayan", "jpg", 128, 128, sandstone),
    ("Weave", "jpg", 96, 96, weave),
    ("Wood", "jpg", 75, 75, lambda w, h: wood(w, h, 8, 3)),
    ("WoodFloor", "jpg", 75, 75, wood_floor),
    ("PEBBLES", "gif", 96, 96, pebbles),
    ("Water", "jpg", 75, 75, water),
    ("Paper", "jpg", 128, 128, paper),
]

if __name__ == "__main__":
    for name, kind, w, h, maker in TEXTURES:
        write(name, kind, w, h, maker)
