#!/usr/bin/env python3
"""Draws the 32 x 32 pointer of a label that is dragged sideways: a pointing hand with
an arrow to each side (black strokes, white fill and rim, as the other pointers), as
PNG; its hot spot is (15, 15).
Run from this folder; the picture is kept in the repository, this script only records
how it was drawn."""
from make_cursors import N, write_png

HAND = [
    "......##......",
    ".....#..#.....",
    ".....#..#.....",
    ".....#..#.....",
    ".....#..###...",
    ".....#..#..##.",
    "..##.#..#..#.#",
    ".#..##..#..#.#",
    ".#...#.......#",
    "..#..........#",
    "...#.........#",
    "...#........#.",
    "....#.......#.",
    "....#########.",
]


def main():
    c = [[0] * N for _ in range(N)]  # 0 clear, 1 black, 2 white
    ox, oy = 9, 9
    for y, line in enumerate(HAND):
        xs = [x for x, ch in enumerate(line) if ch == "#"]
        for x, ch in enumerate(line):
            if ch == "#":
                c[oy + y][ox + x] = 1
            elif xs and xs[0] < x < xs[-1]:
                c[oy + y][ox + x] = 2
    for side in (-1, 1):
        tip = 15 + side * 14
        for i in range(9):
            c[15][tip - side * i] = 1
        for d in range(1, 4):
            c[15 - d][tip - side * d] = 1
            c[15 + d][tip - side * d] = 1
    write_png("HandTwoArrows", c)

if __name__ == "__main__":
    main()
