#!/usr/bin/env python3
"""Draws the ten liquefy tool-button pictures of the retouch window (25 x 19): forward
warp, reconstruct, the two twirls, pucker, bloat, the two pushes and the two mirrors.
Standard library only, with the drawing helpers of make_tool_pictures.py; the files
land beside this script as LiquefyTool0.png .. LiquefyTool9.png."""
import math

from make_tool_pictures import BLUE, INK, RED, canvas, ellipse, line, poly, write_png

W, H = 25, 19


def arrow(p, x0, y0, x1, y1, c=INK):
    line(p, x0, y0, x1, y1, c)
    a = math.atan2(y1 - y0, x1 - x0)
    for turn in (2.6, -2.6):
        line(p, x1, y1, round(x1 + 4 * math.cos(a + turn)), round(y1 + 4 * math.sin(a + turn)), c)


def forward(p):
    line(p, 4, 14, 9, 9, INK)
    line(p, 9, 9, 13, 10, INK)
    arrow(p, 13, 10, 21, 5, BLUE)


def reconstruct(p):
    poly(p, [(4, 4), (20, 4), (20, 14), (4, 14)], INK)
    line(p, 4, 9, 20, 9, BLUE)
    line(p, 12, 4, 12, 14, BLUE)


def twirl(p, sign):
    for k in range(36):
        t = k / 36 * 3 * math.pi
        r = 1 + k / 5
        x, y = 12 + r * math.cos(sign * t), 9 + r * math.sin(sign * t) * 0.9
        p[round(y)][round(x)] = BLUE if k > 28 else INK


def pucker(p):
    ellipse(p, 12, 9, 8, 7, INK)
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
        arrow(p, 12 + 7 * dx, 9 + 6 * dy, 12 + 3 * dx, 9 + 3 * dy, BLUE)


def bloat(p):
    ellipse(p, 12, 9, 4, 4, INK)
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
        arrow(p, 12 + 5 * dx, 9 + 5 * dy, 12 + 10 * dx, 9 + 8 * dy, BLUE)


def push(p, sign):
    line(p, 3, 16, 21, 16, INK) if sign > 0 else line(p, 3, 2, 21, 2, INK)
    if sign > 0:
        arrow(p, 18, 14, 6, 4, BLUE)
    else:
        arrow(p, 6, 4, 18, 14, BLUE)


def mirror(p, sign):
    line(p, 2, 17, 22, 1, INK)
    if sign > 0:
        arrow(p, 16, 12, 8, 5, RED)
    else:
        arrow(p, 8, 5, 16, 12, RED)


PICTURES = [forward, reconstruct, lambda p: twirl(p, 1), lambda p: twirl(p, -1), pucker, bloat,
            lambda p: push(p, 1), lambda p: push(p, -1), lambda p: mirror(p, 1), lambda p: mirror(p, -1)]


def main():
    for k, draw in enumerate(PICTURES):
        p = canvas(W, H)
        draw(p)
        write_png("LiquefyTool%d" % k, p)


if __name__ == "__main__":
    main()
