#!/usr/bin/env python3
"""Draws the salad's vegetables as PNG files: whole, after each cut, cut in their bowls, and the
single slices the plating carries; and the juice's glass, empty and full.

There is no beetroot among the emoji, and a vegetable's pictures must show its cuts, so the four
vegetables (onion, tomato, cucumber, beetroot) are drawn here from simple shapes, each with an
anti-aliased edge (coverage from the signed distance to the shape, one sample per pixel). A cut
picture is the whole picture split at the cut lines, the pieces moved apart and each cut face
drawn in the vegetable's flesh colour; the cut lines sit where the scene's cut line markers stand
(CUTS below, canvas pixels from the picture's centre).

Usage: make_kitchen_pictures.py OUTDIR (the game reads them from assets/images/kitchen)
Writes veg_<name>.png and veg_<name>_cut<k>.png (k = 1 .. number of cuts) at 360 x 360,
bowl_<name>.png at 220 x 190 and slice_<name>.png at 100 x 100, and the juice's glass,
glass_empty.png and glass_juice.png at 140 x 210, all for pixelsPerUnit 100.
"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_eye_pictures import write_png  # noqa: E402  (the same PNG writer as the eyes)

WHOLE = 360          # whole and cut pictures, square
BOWL = (220, 190)
SLICE = 100
GLASS = (140, 210)
GAP = 14             # pixels between two pieces of a cut vegetable
CUTS = {             # x of each cut line from the picture's centre, left to right
    "onion": [-40, 40],
    "tomato": [-60, 0, 60],
    "cucumber": [-84, -28, 28, 84],
    "beetroot": [-36, 36],
}
FLESH = {"onion": "#F3E5F5", "tomato": "#FF8A80", "cucumber": "#DCEDC8", "beetroot": "#D81B60"}


def rgb(hexcolour, alpha=1.0):
    h = hexcolour.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), alpha)


# ---------------------------------------------------------------- shapes (y up, pixels)
# Each shape is (signed distance function, bounding box); negative distances are inside.

def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry, angle=0.0):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        u, v = (x - cx) * ca + (y - cy) * sa, -(x - cx) * sa + (y - cy) * ca
        k = math.hypot(u / rx, v / ry)
        if k == 0:
            return -min(rx, ry)
        g = math.hypot(u / (rx * rx), v / (ry * ry))
        return (k - 1.0) * k / g  # the implicit function over its gradient
    m = max(rx, ry)
    return (d, (cx - m, cy - m, cx + m, cy + m))


def box(cx, cy, hw, hh, r):
    """A rectangle of half sizes hw x hh with corners rounded by r."""
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return (d, (cx - hw, cy - hh, cx + hw, cy + hh))


def capsule(x1, y1, x2, y2, r):
    def d(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - x1 - t * dx, y - y1 - t * dy) - r
    return (d, (min(x1, x2) - r, min(y1, y2) - r, max(x1, x2) + r, max(y1, y2) + r))


def ring(shape, width):
    f, box = shape
    return (lambda x, y: abs(f(x, y)) - width / 2.0,
            (box[0] - width, box[1] - width, box[2] + width, box[3] + width))


def below(shape, ylimit):
    f, box = shape
    return (lambda x, y: max(f(x, y), y - ylimit), box)


def inside(shape, clip):
    f, box = shape
    g, _ = clip
    return (lambda x, y: max(f(x, y), g(x, y)), box)


# ---------------------------------------------------------------- drawing

def render(w, h, layers):
    """RGBA rows of layers [(shape, (r, g, b, a)), ...] drawn in order over transparency."""
    px = [[(0.0, 0.0, 0.0, 0.0)] * w for _ in range(h)]
    for (f, (x0, y0, x1, y1)), (r, g, b, a) in layers:
        c0, c1 = max(0, int(x0 + w / 2) - 2), min(w, int(x1 + w / 2) + 3)
        r0, r1 = max(0, int(h / 2 - y1) - 2), min(h, int(h / 2 - y0) + 3)
        for row in range(r0, r1):
            y = h / 2 - row - 0.5
            line = px[row]
            for col in range(c0, c1):
                cover = 0.5 - f(col + 0.5 - w / 2, y)
                if cover <= 0:
                    continue
                s = min(1.0, cover) * a
                pr, pg, pb, pa = line[col]
                na = s + pa * (1 - s)
                if na > 0:
                    line[col] = ((r * s + pr * pa * (1 - s)) / na, (g * s + pg * pa * (1 - s)) / na,
                                 (b * s + pb * pa * (1 - s)) / na, na)
    return px


def rows_of(px):
    out = []
    for line in px:
        row = bytearray()
        for r, g, b, a in line:
            row += bytes((round(r), round(g), round(b), round(a * 255)))
        out.append(row)
    return out


def save(path, px):
    write_png(path, len(px[0]), len(px), rows_of(px))


def cut(px, cuts, flesh):
    """The picture split at the cut columns, the pieces moved apart, each cut face in `flesh`."""
    w, h = len(px[0]), len(px)
    edges = [round(w / 2 + c) for c in cuts]
    k = len(edges)
    out = [[(0.0, 0.0, 0.0, 0.0)] * w for _ in range(h)]
    fr, fg, fb, _ = rgb(flesh)
    for piece in range(k + 1):
        lo = edges[piece - 1] if piece > 0 else 0
        hi = edges[piece] if piece < k else w
        shift = round((piece - k / 2) * GAP)
        for row in range(h):
            for col in range(lo, hi):
                r, g, b, a = px[row][col]
                if a == 0:
                    continue
                face = (piece > 0 and col - lo < 4) or (piece < k and hi - col <= 4)
                if face:
                    r, g, b = fr, fg, fb
                nc = col + shift
                if 0 <= nc < w:
                    out[row][nc] = (r, g, b, a)
    return out


# ---------------------------------------------------------------- the vegetables

def onion():
    body = rgb("#8E3B6E")
    stripe = rgb("#C06C9E", 0.8)
    return [
        (capsule(-8, -112, 8, -112, 3), rgb("#D7CCC8")),
        (capsule(0, -100, -14, -126, 3), rgb("#D7CCC8")),
        (capsule(0, -100, 14, -126, 3), rgb("#D7CCC8")),
        (ellipse(0, 55, 34, 62), body),
        (ellipse(0, -15, 118, 100), body),
        (ring(inside(ellipse(0, -15, 60, 98), ellipse(0, -15, 118, 100)), 5), stripe),
        (ring(inside(ellipse(0, -15, 100, 99), ellipse(0, -15, 118, 100)), 5), stripe),
        (capsule(0, -15, 0, 110, 3), stripe),
        (capsule(0, 112, 4, 140, 6), rgb("#A1887F")),
        (ellipse(-52, 30, 26, 14, 35), rgb("#FFFFFF", 0.35)),
    ]


def tomato():
    calyx = rgb("#43A047")
    layers = [
        (circle(0, -10, 120), rgb("#C62828")),
        (circle(-6, -4, 112), rgb("#E53935")),
        (ellipse(-50, 40, 30, 17, 35), rgb("#FFFFFF", 0.45)),
    ]
    for i in range(5):
        a = math.radians(90 + 72 * i)
        layers.append((capsule(0, 100, 38 * math.cos(a), 100 + 22 * math.sin(a), 9), calyx))
    layers.append((capsule(0, 100, 6, 132, 7), rgb("#2E7D32")))
    return layers


def cucumber():
    layers = [
        (capsule(-112, 0, 112, 0, 50), rgb("#2E7D32")),
        (capsule(-104, 12, 104, 12, 26), rgb("#43A047")),
        (capsule(-90, 24, 90, 24, 8), rgb("#81C784", 0.8)),
        (circle(-158, 0, 8), rgb("#1B5E20")),
    ]
    for i in range(12):
        x = -100 + 18 * i
        y = -22 + (i * 37 % 5) * 9
        layers.append((circle(x, y, 3.5), rgb("#C5E1A5", 0.9)))
    return layers


def beetroot():
    leaf = rgb("#43A047")
    stem = rgb("#AD1457")
    return [
        (capsule(0, 40, -44, 110, 6), stem),
        (capsule(0, 40, 38, 114, 6), stem),
        (ellipse(-58, 122, 28, 42, 25), leaf),
        (ellipse(54, 126, 26, 40, -25), leaf),
        (capsule(-56, 94, -62, 150, 2), rgb("#AD1457", 0.8)),
        (capsule(52, 98, 58, 152, 2), rgb("#AD1457", 0.8)),
        (capsule(0, -60, 6, -150, 7), rgb("#880E4F")),
        (circle(0, -20, 96), rgb("#6A0D3A")),
        (circle(-4, -16, 88), rgb("#880E4F")),
        (ellipse(-40, 18, 22, 13, 35), rgb("#FFFFFF", 0.3)),
    ]


VEGETABLES = {"onion": onion, "tomato": tomato, "cucumber": cucumber, "beetroot": beetroot}


def slice_layers(name, cx=0.0, cy=0.0, s=1.0):
    """One slice of the vegetable, radius 45 * s at (cx, cy)."""
    def c(x, y, r):
        return circle(cx + x * s, cy + y * s, r * s)
    if name == "tomato":
        out = [(c(0, 0, 45), rgb("#C62828")), (c(0, 0, 39), rgb("#EF5350"))]
        for i in range(3):
            a = math.radians(90 + 120 * i)
            out.append((circle(cx + 19 * s * math.cos(a), cy + 19 * s * math.sin(a), 12 * s), rgb("#FF8A80")))
            for j in (-1, 1):
                b = a + j * 0.35
                out.append((circle(cx + 19 * s * math.cos(b), cy + 19 * s * math.sin(b), 3 * s), rgb("#FFF59D")))
        return out
    if name == "cucumber":
        out = [(c(0, 0, 45), rgb("#2E7D32")), (c(0, 0, 39), rgb("#DCEDC8"))]
        for i in range(8):
            a = math.radians(45 * i)
            out.append((circle(cx + 17 * s * math.cos(a), cy + 17 * s * math.sin(a), 4 * s), rgb("#AED581")))
        return out
    if name == "onion":
        return [(ring(c(0, 0, 40), 7 * s), rgb("#8E3B6E")), (ring(c(0, 0, 28), 6 * s), rgb("#B5578F")),
                (ring(c(0, 0, 16), 5 * s), rgb("#E1BEE7"))]
    return [(c(0, 0, 45), rgb("#6A0D3A")), (c(0, 0, 40), rgb("#AD1457")), (ring(c(0, 0, 28), 3 * s), rgb("#D81B60")),
            (ring(c(0, 0, 16), 3 * s), rgb("#D81B60")), (c(0, 0, 5), rgb("#D81B60"))]


def bowl(name):
    rim = ellipse(0, 10, 100, 22)
    layers = [(ellipse(0, -78, 70, 10), rgb("#000000", 0.15)), (rim, rgb("#90CAF9"))]
    spots = [(-50, 22), (0, 30), (50, 22), (-25, 44), (25, 44), (0, 60)]
    for x, y in spots:
        layers += slice_layers(name, x, y, 0.62)
    front = below(ellipse(0, 10, 100, 82), 10)
    layers += [(front, rgb("#E3F2FD")), (ring(front, 6), rgb("#64B5F6")),
               (below(ellipse(-40, -20, 26, 30, 20), 5), rgb("#FFFFFF", 0.5))]
    return layers


def glass(full):
    """The juice glass, empty or full (with a straw and a slice of orange on the rim)."""
    body = box(0, -6, 56, 86, 18)
    layers = [(ellipse(0, -94, 50, 8), rgb("#000000", 0.12))]
    if full:
        layers.append((capsule(14, 40, 40, 98, 6), rgb("#EC407A")))
    layers.append((body, rgb("#E3F2FD", 0.55)))
    if full:
        layers += [(box(0, -16, 46, 68, 12), rgb("#FF9800")), (box(0, 40, 46, 12, 8), rgb("#FFB74D")),
                   (circle(-34, 74, 24), rgb("#FB8C00")), (circle(-34, 74, 19), rgb("#FFCC80"))]
        for i in range(6):
            a = math.radians(60 * i + 30)
            layers.append((capsule(-34, 74, -34 + 17 * math.cos(a), 74 + 17 * math.sin(a), 1.5), rgb("#FB8C00")))
    layers += [(ring(body, 6), rgb("#90CAF9")), (box(-34, -6, 6, 58, 6), rgb("#FFFFFF", 0.6))]
    return layers


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("outdir")
    args = ap.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    for name, draw in VEGETABLES.items():
        whole = render(WHOLE, WHOLE, draw())
        save(os.path.join(args.outdir, f"veg_{name}.png"), whole)
        cuts = CUTS[name]
        for k in range(1, len(cuts) + 1):
            save(os.path.join(args.outdir, f"veg_{name}_cut{k}.png"), cut(whole, cuts[:k], FLESH[name]))
        save(os.path.join(args.outdir, f"bowl_{name}.png"), render(BOWL[0], BOWL[1], bowl(name)))
        save(os.path.join(args.outdir, f"slice_{name}.png"), render(SLICE, SLICE, slice_layers(name)))
    for full, name in ((False, "glass_empty"), (True, "glass_juice")):
        save(os.path.join(args.outdir, f"{name}.png"), render(GLASS[0], GLASS[1], glass(full)))


if __name__ == "__main__":
    main()
