#!/usr/bin/env python3
"""Converts a 24-bit bottom-up BMP (as shoot.exe writes it) into a PNG: bmp-to-png.py IN OUT."""
import struct
import sys
import zlib


def main(source, target):
    data = open(source, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits != 24:
        raise SystemExit("%s: %d bits per pixel, 24 expected" % (source, bits))
    row_size = (width * 3 + 3) & ~3
    raw = bytearray()
    for y in range(abs(height)):
        row = height - 1 - y if height > 0 else y
        start = offset + row * row_size
        raw.append(0)  # no filter
        for x in range(width):
            b, g, r = data[start + 3 * x:start + 3 * x + 3]
            raw += bytes((r, g, b))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, abs(height), 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    open(target, "wb").write(png)
    print("wrote %s (%d x %d)" % (target, width, abs(height)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
