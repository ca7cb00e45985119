#!/usr/bin/env python3
"""Draws the talking mouth of the girl (the emoji "girl" sprite) as PNG files.

Measured on the emoji as the game draws it, in units of the face's box size S: the smile is
centred at x = -0.004 S, y = -0.277 S from the box centre (y up), 0.21 S wide and 0.08 S high; the
skin is #FFCA28. A talking picture covers the smile with a patch of skin that fades out over its
outer tenth and draws an open mouth in it: dark brown, with a pink tongue in its lower part. The
closed picture draws nothing, so the emoji's own smile shows between words.

Usage: make_mouth_pictures.py OUTDIR [BOX_PIXELS] [SCALE]
Writes girl_lips_closed.png, girl_lips_half.png and girl_lips_open.png for a face drawn BOX_PIXELS
canvas pixels wide (default 300), at SCALE pixels per canvas pixel (default 2; give the sprites
pixelsPerUnit 100 x SCALE), centred on the mouth: place them at (0, -0.277 x BOX_PIXELS) of the
face, WIDTH x BOX_PIXELS by HEIGHT x BOX_PIXELS.
"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_eye_pictures import supersample, write_png  # noqa: E402  (the eyes' PNG writer and sampler)

SKIN = (255, 202, 40)
MOUTH = (93, 64, 55)
TONGUE = (229, 115, 115)
WIDTH, HEIGHT = 0.30, 0.16   # picture size in units of S, centred on the mouth
PATCH = (0.135, 0.065)       # skin patch half-width and half-height in units of S
OPEN = {"half": (0.080, 0.032), "open": (0.092, 0.058)}  # mouth half-axes in units of S
SUPER = 4                    # samples per pixel along each axis


def shade(kind, x, y, s):
    """(colour, opacity) at (x, y) from the mouth centre (y up), or None."""
    if kind == "closed":
        return None
    ax, ay = OPEN[kind]
    e = math.hypot(x / (ax * s), y / (ay * s))
    if e <= 1.0:
        # The tongue fills the lower third of the opening.
        return (TONGUE if y < -0.35 * ay * s else MOUTH), 1.0
    p = math.hypot(x / (PATCH[0] * s), y / (PATCH[1] * s))
    cover = max(0.0, min(1.0, (1.0 - p) / 0.1))
    return (SKIN, cover) if cover > 0 else None


def picture(box, scale, kind):
    s = box * scale
    w, h = round(WIDTH * s), round(HEIGHT * s)
    return w, h, supersample(w, h, lambda x, y: shade(kind, x, y, s), SKIN, SUPER)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0], epilog=__doc__.split("\n\n", 1)[1],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("outdir", help="folder the three PNG files are written into")
    parser.add_argument("box", nargs="?", type=float, default=300.0, help="face box width in canvas pixels")
    parser.add_argument("scale", nargs="?", type=float, default=2.0, help="pixels per canvas pixel")
    args = parser.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    for kind in ("closed", "half", "open"):
        w, h, rows = picture(args.box, args.scale, kind)
        write_png(os.path.join(args.outdir, "girl_lips_%s.png" % kind), w, h, rows)


if __name__ == "__main__":
    main()
