#!/usr/bin/env python3
"""Writes app/pagewickvantro.ico, the program's icon: the About logo's open book with its ribbon,
on a blue cover, at 16, 32, 48 and 256 pixels. The small sizes are 32-bit bitmaps with their
mask, the large one a PNG, as Windows Vista and later read them. Edges are smoothed by sampling
each pixel 4 x 4 times."""
import os
import struct
import zlib

INK = (40, 70, 140)
PAGE = (250, 250, 245)
ACCENT = (210, 120, 40)
SIZES = (16, 32, 48, 256)


def inside(polygon, x, y):
    """Even-odd test of the point against the polygon's edges."""
    result = False
    for (x1, y1), (x2, y2) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


COVER = [(0.04, 0.22), (0.50, 0.30), (0.96, 0.22), (0.96, 0.84), (0.50, 0.92), (0.04, 0.84)]
LEFT_PAGE = [(0.09, 0.16), (0.48, 0.25), (0.48, 0.85), (0.09, 0.76)]
RIGHT_PAGE = [(1 - x, y) for x, y in reversed(LEFT_PAGE)]
RIBBON = [(0.66, 0.21), (0.76, 0.19), (0.76, 0.98), (0.71, 0.91), (0.66, 0.98)]


def colour(x, y, size):
    """Colour and opacity at (x, y), both from 0 to 1 with y from the top."""
    if inside(RIBBON, x, y):
        return ACCENT
    for page in (LEFT_PAGE, RIGHT_PAGE):
        if inside(page, x, y):
            # Lines of text where the icon is large enough to show them.
            inner = abs(x - 0.5)
            if size >= 32 and 0.08 <= inner <= 0.36:
                rise = (inner - 0.02) * 0.23
                line = (y - 0.34 + rise) / 0.09
                if 0 <= line <= 4.5 and line % 1 < (0.22 if size >= 256 else 0.35):
                    return INK
            return PAGE
    if inside(COVER, x, y):
        return INK
    return None


def render(size):
    """Rows of (r, g, b, a) from the top."""
    steps = 4
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = hits = 0
            for sy in range(steps):
                for sx in range(steps):
                    c = colour((px + (sx + 0.5) / steps) / size, (py + (sy + 0.5) / steps) / size, size)
                    if c:
                        r, g, b, hits = r + c[0], g + c[1], b + c[2], hits + 1
            if hits:
                row.append((r // hits, g // hits, b // hits, 255 * hits // (steps * steps)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def bitmap(size, rows):
    """A DIB as icons hold it: the header counts the mask's rows too; rows run bottom-up."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_row = (size + 31) // 32 * 4
    mask = b""
    for row in reversed(rows):
        bits = 0
        for i, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (mask_row * 8 - 1 - i)
        mask += bits.to_bytes(mask_row, "big")
    return header + pixels + mask


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(v for pixel in row for v in pixel) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    images = [png(size, render(size)) if size >= 256 else bitmap(size, render(size)) for size in SIZES]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(SIZES, images):
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "pagewickvantro.ico")
    with open(out, "wb") as f:
        f.write(directory + b"".join(images))
    print("wrote %s (%d bytes)" % (os.path.normpath(out), offset))


if __name__ == "__main__":
    main()
