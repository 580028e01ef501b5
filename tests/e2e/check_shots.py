#!/usr/bin/python3
"""Checks the tour's pictures of one window shape: no band of black rows or columns at any side or
across the picture (a background or the header that does not reach the window's edge), and every
picture as large as the window. Prints one line per fault and ends with status 1 if there is any.

    check_shots.py WIDTHxHEIGHT DIR [DIMMED...]

DIMMED names pictures of a window over a backdrop darkened on purpose: only their size is checked.
"""
import os
import sys

import numpy
from PIL import Image

# A band this many rows (or columns) that are nearly all black is a fault; the art has black outlines
# and shadows, never most of a row of them. "Nearly all": the header crosses every column of a band
# at the sides.
BAND = 3
DARK = 12  # every channel at most this
MOSTLY = 0.85


def bands(dark_lines):
    """(start, length) of each run of True values at least BAND long."""
    out, start = [], None
    for i, dark in enumerate(list(dark_lines) + [False]):
        if dark and start is None:
            start = i
        elif not dark and start is not None:
            if i - start >= BAND:
                out.append((start, i - start))
            start = None
    return out


def faults(path, size, dimmed):
    image = Image.open(path).convert("RGB")
    if image.size != size:
        return [f"{path}: {image.width}x{image.height}, not the window's {size[0]}x{size[1]}"]
    if dimmed:
        return []
    pixels = numpy.asarray(image)
    dark = (pixels <= DARK).all(axis=2)
    found = []
    for what, lines in (("rows", dark.mean(axis=1) >= MOSTLY), ("columns", dark.mean(axis=0) >= MOSTLY)):
        for start, length in bands(lines):
            found.append(f"{path}: black {what} {start} to {start + length - 1}")
    return found


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[-3].strip(), file=sys.stderr)
        return 2
    dimmed = set(argv[3:])
    w, h = (int(v) for v in argv[1].split("x"))
    names = sorted(n for n in os.listdir(argv[2]) if n.endswith(".png"))
    if not names:
        print(f"{argv[2]}: no pictures", file=sys.stderr)
        return 1
    problems = [line for n in names for line in faults(os.path.join(argv[2], n), (w, h), n in dimmed)]
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
