#!/usr/bin/env python3
"""Draws the editor's item-insertion cursor, bin/res/Item_insert.cur.

A 32 x 32 Windows cursor: the usual white arrow with a black rim, and below
it to the right a small shiny item ball with a plus sign, saying "click to put
an item here".  The hot spot is the arrow's tip.  The file holds one 32-bit
image (with alpha) followed by its 1-bit AND mask, so loaders that ignore the
alpha channel still get a clean shape.

Usage: make_cursor.py OUTPUT.cur
"""

import math
import sys

import imgio
from shapes import edge_distance, inside

SIZE = 32
SS = 8                     # supersamples per pixel side
HOTSPOT = (1, 1)

ARROW = [(1.0, 1.0), (1.0, 18.5), (5.2, 14.6), (8.3, 21.3), (11.0, 20.1),
         (8.0, 13.6), (13.6, 13.6)]
BALL_C, BALL_R = (22.5, 22.5), 7.6


def sample(x, y):
    """RGBA (floats) of one sample point; later shapes are drawn over earlier ones."""
    colour = None
    # arrow
    ins = inside(ARROW, x, y)
    d = edge_distance(ARROW, x, y)
    if ins and d >= 1.0:
        colour = (1.0, 1.0, 1.0, 1.0)
    elif ins or d < 0.55:
        colour = (0.0, 0.0, 0.0, 1.0)
    # ball with its rim
    bx, by = x - BALL_C[0], y - BALL_C[1]
    r = math.hypot(bx, by)
    if r < BALL_R + 0.9:
        if r >= BALL_R:
            colour = (0.0, 0.0, 0.0, 1.0)
        else:
            ox, oy = bx / BALL_R, by / BALL_R
            nz = math.sqrt(max(0.0, 1 - ox * ox - oy * oy))
            light = max(0.0, -0.45 * ox - 0.55 * oy + 0.7 * nz)
            base = (0.25 + 0.75 * light * 0.4, 0.55 + 0.45 * light, 0.65 + 0.35 * light)
            rim = (1 - nz) ** 2 * 0.35
            c = tuple(min(1.0, v + rim) for v in base)
            hl = math.hypot((ox + 0.4) / 0.28, (oy + 0.45) / 0.22)
            if hl < 1.0:
                c = tuple(v + (1.0 - v) * (1.0 - hl) for v in c)
            if (abs(bx) < 4.6 and abs(by) < 1.25) or (abs(bx) < 1.25 and abs(by) < 4.6):
                c = (1.0, 1.0, 1.0)
            elif (abs(bx) < 5.6 and abs(by) < 2.2) or (abs(bx) < 2.2 and abs(by) < 5.6):
                c = tuple(v * 0.45 for v in c)     # dark edge around the plus
            colour = c + (1.0,)
    return colour or (0.0, 0.0, 0.0, 0.0)


def build(path):
    img = imgio.Image(SIZE, SIZE, 4)
    for y in range(SIZE):
        for x in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for j in range(SS):
                for i in range(SS):
                    r, g, b, a = sample(x + (i + 0.5) / SS, y + (j + 0.5) / SS)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / (SS * SS)
            if a > 0:
                px = tuple(int(round(255 * min(1.0, acc[k] / acc[3]))) for k in range(3))
            else:
                px = (0, 0, 0)
            img.put(x, y, px + (int(round(255 * a)),))
    imgio.write_cur(path, img, *HOTSPOT)
    return img


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build(sys.argv[1])
