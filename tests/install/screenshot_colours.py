#!/usr/bin/env python3
"""Checks that a screenshot shows a picture: usage: screenshot_colours.py FILE.png

Decodes the PNG (8-bit RGB or RGBA, not interlaced) with the standard library only and
fails when it has fewer than MIN_COLOURS colours or one colour covers nearly all of it,
as a frame whose sprites and labels were never found would."""
import struct
import sys
import zlib
from collections import Counter

MIN_COLOURS = 64
MAX_SHARE_OF_ONE_COLOUR = 0.9


def pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"unexpected PNG format: depth {depth}, colour type {colour}, interlace {interlace}")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    previous = bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - bpp] if i >= bpp else 0
            up = previous[i]
            corner = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        for x in range(0, stride, bpp):
            yield bytes(row[x:x + bpp])
        previous = row


def main():
    path = sys.argv[1]
    counts = Counter(pixels(path))
    total = sum(counts.values())
    colour, most = counts.most_common(1)[0]
    print(f"{path}: {total} pixels, {len(counts)} colours, the commonest on {most / total:.0%}")
    if len(counts) < MIN_COLOURS or most > MAX_SHARE_OF_ONE_COLOUR * total:
        print(f"{path}: looks blank", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
