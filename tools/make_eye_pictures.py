#!/usr/bin/env python3
"""Draws the blink pictures of the girl (the emoji "girl" sprite) as PNG files.

One picture covers both eyes of the girl's face, so both eyes blink together. Measured on the
emoji as the game draws it, in units of the face's box size S: the eyes sit at x = -0.1598 S and
+0.1563 S and y = -0.117 S from the box centre; with their soft edge they reach 0.055 S to the
sides and 0.062 S up and down; the skin is #FFCA28. The lids are ellipses a little larger than
that, fading out over their outer tenth so that their edge does not show on the skin.
Between blinks the eyes object is switched off and the emoji's own open eyes show; during a blink
the pictures open (nothing drawn), half (upper lids down to the middle) and closed (lids with a
dark lash arc) go on top.

Usage: make_eye_pictures.py OUTDIR [BOX_PIXELS] [SCALE]
Writes girl_eyes_open.png, girl_eyes_half.png and girl_eyes_closed.png for a face drawn BOX_PIXELS
canvas pixels wide (default 300), at SCALE pixels per canvas pixel (default 2; give the sprites
pixelsPerUnit 100 x SCALE).
"""
import argparse
import math
import os
import struct
import zlib

SKIN = (255, 202, 40)
LASH = (62, 39, 35)
EYES = (-0.1598, 0.1563)   # eye centres, x in units of S from the box centre
RADIUS = 0.05              # eye radius (the lash arcs) in units of S
LID = (0.064, 0.072)       # lid half-width and half-height in units of S
WIDTH, HEIGHT = 0.46, 0.15  # picture size in units of S, centred on the eye line
SUPER = 4                  # samples per pixel along each axis


def write_png(path, w, h, rgba_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def lid_cover(dx, dy, s):
    """Opacity (0..1) of a lid at (dx, dy) from the eye centre: 1 inside, fading over its rim."""
    e = math.hypot(dx / (LID[0] * s), dy / (LID[1] * s))
    return max(0.0, min(1.0, (1.0 - e) / 0.1))


def lid_half(dx, dy, r, s):
    """(colour, opacity) at (dx, dy) from an eye centre (y up) for the half-closed eye, or None."""
    edge = -0.05 * r - 0.12 * r * max(0.0, 1 - (dx / r) ** 2)
    if abs(dy - edge) < 0.13 * r and abs(dx) < 1.05 * r:
        return LASH, 1.0
    cover = lid_cover(dx, dy, s)
    if cover > 0 and dy > edge:
        return SKIN, cover
    return None


def lid_closed(dx, dy, r, s):
    """(colour, opacity) for the closed eye: skin over the eye and a lash arc curving down."""
    cy = 0.45 * r
    ring = math.hypot(dx, dy - cy)
    if dy < cy and abs(ring - 0.95 * r) < 0.14 * r and abs(dx) < 0.95 * r:
        return LASH, 1.0
    cover = lid_cover(dx, dy, s)
    return (SKIN, cover) if cover > 0 else None


def supersample(w, h, hit_at, skin=SKIN, samples=SUPER):
    """RGBA rows of a w x h picture: hit_at(x, y), with x and y in pixels from the picture's centre
    (y up), gives (colour, alpha) or None; each pixel averages samples x samples points. Clear
    pixels carry the skin colour, so a scaled, filtered picture has no dark fringe."""
    rows = []
    for py in range(h):
        row = bytearray()
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    hit = hit_at((px + (sx + 0.5) / samples) - w / 2, h / 2 - (py + (sy + 0.5) / samples))
                    if hit:
                        colour, alpha = hit
                        for i in range(3):
                            acc[i] += colour[i] * alpha
                        acc[3] += alpha
            n = acc[3]
            if n:
                row += bytes((round(acc[0] / n), round(acc[1] / n), round(acc[2] / n),
                              round(255 * n / samples ** 2)))
            else:
                row += bytes(skin) + b"\x00"
        rows.append(row)
    return rows


def picture(box, scale, shade):
    s = box * scale
    w, h = round(WIDTH * s), round(HEIGHT * s)
    r = RADIUS * s

    def hit_at(x, y):
        hit = None
        if shade:
            for ex in EYES:
                hit = hit or shade(x - ex * s, y, r, s)
        return hit

    return w, h, supersample(w, h, hit_at)


def main():
    # The module's text is the help; options are parsed, never taken as a folder name.
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     epilog=__doc__.split("\n\n", 1)[1],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("outdir", help="folder the three PNG files are written into")
    parser.add_argument("box", nargs="?", type=float, default=300.0,
                        help="face box width in canvas pixels (default 300)")
    parser.add_argument("scale", nargs="?", type=float, default=2.0,
                        help="pixels per canvas pixel (default 2)")
    args = parser.parse_args()
    out, box, scale = args.outdir, args.box, args.scale
    os.makedirs(out, exist_ok=True)
    for name, shade in (("open", None), ("half", lid_half), ("closed", lid_closed)):
        w, h, rows = picture(box, scale, shade)
        write_png(os.path.join(out, "girl_eyes_%s.png" % name), w, h, rows)


if __name__ == "__main__":
    main()
