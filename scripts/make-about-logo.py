#!/usr/bin/env python3
"""Writes app/about-logo.bmp, the About window's 170 x 80 logo: an open book drawn over the
window's grey (its lower-left pixel, which the window treats as transparent)."""
import os
import struct

WIDTH, HEIGHT = 170, 80
GREY = (220, 220, 220)
INK = (40, 70, 140)
PAGE = (250, 250, 245)
ACCENT = (210, 120, 40)


def pixel(x, y):
    """Colour at (x, y), y counted from the top."""
    cx = WIDTH // 2
    top, bottom = 12, 68
    # Two pages that rise towards the outer edges, with a spine in the middle.
    lift = abs(x - cx) // 8
    if 20 <= x <= WIDTH - 21 and top - lift <= y <= bottom - lift // 2:
        if abs(x - cx) <= 1:
            return INK
        if x in (20, WIDTH - 21) or y in (top - lift, bottom - lift // 2):
            return INK
        # Lines of text on each page.
        inner = abs(x - cx)
        if 8 <= inner <= 54 and (y - top) % 8 == 0 and top + 6 <= y <= bottom - 10:
            return INK if inner < 50 else PAGE
        return PAGE
    # A ribbon below the book.
    if bottom + 2 <= y <= bottom + 5 and 30 <= x <= WIDTH - 31:
        return ACCENT
    return GREY


def main():
    row_size = (WIDTH * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        pixels += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "about-logo.bmp")
    with open(out, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    main()
