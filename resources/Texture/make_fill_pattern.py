#!/usr/bin/env python3
"""Draws the fill page's built-in pattern: a fine yellow-green texture, 27 x 27 pixels,
as a 24-bit BMP. Run from this folder; the picture is kept in the repository, this
script only records how it was drawn."""
import struct

N = 27


def pixel(x, y):
    # A small fixed hash gives the grain; a slow diagonal ripple gives the weave.
    h = (x * 374761393 + y * 668265263) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    grain = (h >> 24) % 40 - 20
    ripple = 12 if (x + 2 * y) % 9 < 3 else 0
    r = 150 + grain + ripple
    g = 190 + grain + ripple
    b = 60 + grain // 2
    return tuple(max(0, min(255, v)) for v in (r, g, b))


def main():
    row_bytes = (N * 3 + 3) // 4 * 4
    rows = []
    for y in range(N - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(N):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, N, N, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open("FillPattern.bmp", "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    main()
