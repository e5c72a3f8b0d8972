#!/usr/bin/env python3
"""Draws the gradient editor's pictures: the opacity drop button (CmbNormal,
CmbMouseOver, CmbMouseDown), the library's menu button (PopUpNormal, PopUpOver), the
opacity slider's track and thumbs, and the pointers of the gradient bar, the stop bar
and the library view (SelectIt over an entry, CanNotSelect elsewhere). Needs only the
Python standard library; the files land beside this script, or in the folder given."""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, pixels, width, height):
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
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c if len(c) == 4 else (c[0], c[1], c[2], 255)

    def rect(self, x0, y0, x1, y1, fill=None, edge=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if edge and (x in (x0, x1) or y in (y0, y1)):
                    self.set(x, y, edge)
                elif fill:
                    self.set(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.set(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def rows(self, rows, colours, x0=0, y0=0):
        """Pixel art: one character per pixel, '.' transparent."""
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch in colours:
                    self.set(x0 + x, y0 + y, colours[ch])

    def save(self, name, folder):
        write_png(os.path.join(folder, name + ".png"), self.px, self.w, self.h)


FACE = (236, 233, 216)
EDGE = (127, 157, 185)
HOT = (255, 244, 204)
HOT_EDGE = (230, 150, 40)
DOWN = (200, 196, 180)
DARK = (40, 40, 40)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def arrow_down(c, cx, top, colour):
    for k in range(3):
        c.line(cx - 2 + k, top + k, cx + 2 - k, top + k, colour)


def drop_button(state):
    c = Canvas(16, 16)
    face, edge = {"Normal": (FACE, EDGE), "MouseOver": (HOT, HOT_EDGE), "MouseDown": (DOWN, HOT_EDGE)}[state]
    c.rect(0, 0, 15, 15, face, edge)
    d = 1 if state == "MouseDown" else 0
    arrow_down(c, 7 + d, 6 + d, DARK)
    return c


def popup_button(state):
    c = Canvas(13, 11)
    if state == "Over":
        c.rect(0, 0, 12, 10, HOT, HOT_EDGE)
    else:
        c.rect(0, 0, 12, 10, FACE, EDGE)
    # A small arrow to the right: the menu opens beside the button.
    for k in range(4):
        c.line(5 + k, 2 + k, 5 + k, 8 - k, DARK)
    return c


def slider_track():
    c = Canvas(112, 13)
    c.line(5, 5, 106, 5, (160, 160, 160))
    c.line(5, 6, 106, 6, WHITE)
    c.line(5, 7, 106, 7, (210, 210, 210))
    for x in range(6, 107, 10):
        c.set(x, 11, (150, 150, 150))
    return c


def slider_thumb(hot):
    c = Canvas(12, 13)
    face = HOT if hot else FACE
    edge = HOT_EDGE if hot else (110, 110, 110)
    rows = [
        "..xxxxxxxx..",
        ".xffffffffx.",
        "xffffffffffx",
        "xffffffffffx",
        "xffffffffffx",
        "xffffffffffx",
        "xffffffffffx",
        "xffffffffffx",
        ".xffffffffx.",
        "..xffffffx..",
        "...xffffx...",
        "....xffx....",
        ".....xx.....",
    ]
    c.rows(rows, {"x": edge, "f": face})
    return c


ARROW = [
    "x...........",
    "xx..........",
    "xwx.........",
    "xwwx........",
    "xwwwx.......",
    "xwwwwx......",
    "xwwwwwx.....",
    "xwwwwwwx....",
    "xwwwwwwwx...",
    "xwwwwwwwwx..",
    "xwwwwwxxxxx.",
    "xwwxwwx.....",
    "xwx.xwwx....",
    "xx..xwwx....",
    "x....xwwx...",
    ".....xwwx...",
    "......xx....",
]


def pointer_with(badge):
    """The arrow pointer (hot spot 0, 0) with a small badge at its lower right."""
    c = Canvas(32, 32)
    c.rows(ARROW, {"x": BLACK, "w": WHITE})
    badge(c)
    return c


def plus_badge(c):
    c.rect(12, 12, 20, 20, WHITE, BLACK)
    c.line(14, 16, 18, 16, BLACK)
    c.line(16, 14, 16, 18, BLACK)


def tick_badge(c):
    c.rect(12, 12, 20, 20, WHITE, BLACK)
    c.line(14, 16, 15, 18, (0, 128, 0))
    c.line(15, 18, 19, 13, (0, 128, 0))


def no_badge(c):
    red = (200, 0, 0)
    for y in range(11, 22):
        for x in range(11, 22):
            d = ((x - 16) ** 2 + (y - 16) ** 2) ** 0.5
            if 3.6 <= d <= 5.4:
                c.set(x, y, red)
    c.line(13, 13, 19, 19, red)


def dropper():
    """The gradient bar's pointer: a colour dropper, its tip (hot spot) at 1, 30."""
    c = Canvas(32, 32)
    for k in range(12):
        x, y = 2 + k, 29 - k
        c.set(x, y, BLACK)
        c.set(x + 1, y, WHITE)
        c.set(x + 1, y + 1, BLACK)
        c.set(x, y - 1, WHITE)
    c.set(1, 30, BLACK)
    c.rect(14, 12, 19, 17, DARK, BLACK)
    c.rect(18, 8, 24, 14, DARK, BLACK)
    return c


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    for state in ("Normal", "MouseOver", "MouseDown"):
        drop_button(state).save("Cmb" + state, folder)
    for state in ("Normal", "Over"):
        popup_button(state).save("PopUp" + state, folder)
    slider_track().save("OpacitySliderTrack", folder)
    slider_thumb(False).save("OpacitySliderThumb", folder)
    slider_thumb(True).save("OpacitySliderThumbHot", folder)
    pointer_with(plus_badge).save("StopBarPointer", folder)
    dropper().save("GradientBarPointer", folder)
    pointer_with(tick_badge).save("SelectIt", folder)
    pointer_with(no_badge).save("CanNotSelect", folder)


if __name__ == "__main__":
    main()
