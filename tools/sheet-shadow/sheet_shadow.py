#!/usr/bin/env python3
"""Writes the sheets' drop shadow as a nine-slice PNG, base64, for web/style.css.

The shadow is what `box-shadow: 0 6px 24px #0000004d` draws around a sheet
(a Gaussian of standard deviation 12 px, 6 px down), with the sheet's own box
cut out, so the image is clear wherever the sheet is. The web view draws a
blurred box shadow anew, in software, on every frame that shows the sheet;
an image it only copies.

  sheet_shadow.py round|top   (all four corners rounded, or the top two only)

The geometry is the style sheet's: the image is drawn with
`border-image: ... SLICE / SLICE px / OUTSET px stretch`.
"""
import base64
import math
import struct
import sys
import zlib

RADIUS = 20  # --radius-sheet
OFFSET_Y = 6
SIGMA = 12  # half the blur radius
ALPHA = 0x4D / 255
OUTSET = 44  # past the box: the blur's reach (3 sigma) and the offset
INNER = RADIUS + 3 * SIGMA  # into the box: a corner's curve and the blur over it
SLICE = OUTSET + INNER
SIZE = 2 * SLICE + 2  # a two-pixel middle that is stretched along each edge
SAMPLES = 4  # per pixel and axis, for the edges of the box


def inside(x, y, top, bottom_radius):
    """Whether (x, y) lies in the box (OUTSET..SIZE-OUTSET, moved down by `top`)."""
    left, right = OUTSET, SIZE - OUTSET
    upper, lower = OUTSET + top, SIZE - OUTSET + top
    if not (left <= x <= right and upper <= y <= lower):
        return False
    radius = RADIUS if y < upper + RADIUS else bottom_radius
    if radius == 0 or upper + radius <= y <= lower - radius:
        return True
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, upper + radius), lower - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def coverage(top, bottom_radius):
    step = 1 / SAMPLES
    return [[sum(inside(px + (i + 0.5) * step, py + (j + 0.5) * step, top, bottom_radius)
                 for i in range(SAMPLES) for j in range(SAMPLES)) / SAMPLES ** 2
             for px in range(SIZE)] for py in range(SIZE)]


def blurred(image):
    reach = math.ceil(3 * SIGMA)
    kernel = [math.exp(-(i * i) / (2 * SIGMA * SIGMA)) for i in range(-reach, reach + 1)]
    total = sum(kernel)
    kernel = [k / total for k in kernel]

    def rows(lines):
        return [[sum(kernel[d + reach] * line[x + d] for d in range(-reach, reach + 1) if 0 <= x + d < SIZE)
                 for x in range(SIZE)] for line in lines]

    across = rows(image)
    down = rows([list(column) for column in zip(*across)])
    return [list(line) for line in zip(*down)]


def png(alpha):
    """A grey-and-alpha PNG, black wherever it is not clear."""
    raw = b"".join(b"\0" + bytes(v for a in line for v in (0, round(a * 255))) for line in alpha)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 4, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    bottom_radius = {"round": RADIUS, "top": 0}[sys.argv[1]]
    shadow = blurred(coverage(OFFSET_Y, bottom_radius))
    box = coverage(0, bottom_radius)
    alpha = [[s * ALPHA * (1 - b) for s, b in zip(shadow_line, box_line)] for shadow_line, box_line in zip(shadow, box)]
    print(base64.b64encode(png(alpha)).decode())


if __name__ == "__main__":
    main()
