#!/usr/bin/env python3
"""Draws the pictures of the tab strips: the document tabs' seven close-box pictures
(here) and the three-tab header's pop-up button pictures (in ../ToolBox). Needs only
the Python standard library; run from anywhere, the files land beside this script."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, rows):
    """rows: list of rows of (r, g, b) tuples."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def ramp(a, b, steps, i):
    """The i-th of `steps` values running evenly from a to b."""
    return a if steps <= 1 else int(round(a + (b - a) * i / (steps - 1)))


# Close boxes, 12 x 12 greys. Per picture: top edge (left to right), sides (top to
# bottom), bottom edge, face (top row to bottom row), cross (top to bottom), and the
# grey of the tab face around the box, towards which the corners are blended.
CLOSE_BOXES = {
    "ImgActivedNormal": ((166, 166), (164, 158), 157, (206, 197), (85, 95), (233, 222)),
    "ImgActivedMouseOver": ((113, 138), (136, 132), 130, (183, 175), (58, 63), (233, 222)),
    "ImgActivedMouseDown": ((102, 102), (100, 94), 93, (135, 126), (42, 48), (233, 222)),
    "ImgNonActivedNormal": ((108, 108), (106, 100), 98, (134, 124), (57, 72), (152, 141)),
    "ImgNonActivedMouseOver": ((122, 122), (120, 114), 111, (152, 141), (64, 78), (152, 141)),
    "ImgNonActivedMouseDown": ((80, 80), (78, 74), 73, (113, 105), (36, 42), (152, 141)),
}
# The box of an inactive tab under the pointer looks the same whether the pointer is
# on the box or elsewhere on the tab.
CLOSE_BOXES["ImgNonActivedMouseOnPanel"] = CLOSE_BOXES["ImgNonActivedMouseOver"]


def close_box(top, sides, bottom, face, cross, around):
    n = 12
    g = [[0] * n for _ in range(n)]
    for y in range(1, n - 1):
        for x in range(1, n - 1):
            g[y][x] = ramp(face[0], face[1], n - 2, y - 1)
    for x in range(1, n - 1):
        g[0][x] = ramp(top[0], top[1], n - 2, x - 1)
        g[n - 1][x] = bottom
    for y in range(1, n - 1):
        g[y][0] = g[y][n - 1] = ramp(sides[0], sides[1], n - 2, y - 1)
    # Corners halfway between the frame and the tab around the box.
    g[0][0] = (g[0][1] + around[0]) // 2
    g[0][n - 1] = (g[0][n - 2] + around[0]) // 2
    g[n - 1][0] = (bottom + around[1]) // 2
    g[n - 1][n - 1] = (bottom + around[1]) // 2
    # The cross from (3, 3) to (8, 8) and from (8, 3) to (3, 8), its horizontal
    # neighbours halfway to the face to soften it.
    on_cross = set()
    for k in range(6):
        on_cross.add((3 + k, 3 + k))
        on_cross.add((8 - k, 3 + k))
    for (x, y) in on_cross:
        g[y][x] = ramp(cross[0], cross[1], 6, y - 3)
    for (x, y) in sorted(on_cross):
        for nx in (x - 1, x + 1):
            if (nx, y) not in on_cross:
                g[y][nx] = (ramp(cross[0], cross[1], 6, y - 3) + ramp(face[0], face[1], n - 2, y - 1)) // 2
    return [[(v, v, v) for v in row] for row in g]


def popup(hot):
    """13 x 11: a small black arrow pointing down; raised and lighter under the pointer."""
    w, h = 13, 11
    back = (0xE4, 0xE4, 0xE4) if hot else (0xC0, 0xC0, 0xC0)
    rows = [[back] * w for _ in range(h)]
    if hot:
        for x in range(w):
            rows[0][x] = (0xFF, 0xFF, 0xFF)
            rows[h - 1][x] = (0x80, 0x80, 0x80)
        for y in range(h):
            rows[y][0] = (0xFF, 0xFF, 0xFF)
            rows[y][w - 1] = (0x80, 0x80, 0x80)
    for i, half in enumerate((3, 2, 1, 0)):
        for x in range(6 - half, 7 + half):
            rows[4 + i][x] = (0, 0, 0)
    return rows


def main():
    for name, shape in CLOSE_BOXES.items():
        write_png(os.path.join(HERE, name + ".png"), close_box(*shape))
    toolbox = os.path.join(HERE, "..", "ToolBox")
    os.makedirs(toolbox, exist_ok=True)
    write_png(os.path.join(toolbox, "PopupNormal.png"), popup(False))
    write_png(os.path.join(toolbox, "PopupMouseOver.png"), popup(True))


if __name__ == "__main__":
    main()
