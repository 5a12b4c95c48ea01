#!/usr/bin/env python3
"""Draws the editor's own tool-bar icons (those the desktop has no stock icon for):

  bin/res/tool_select.png   Select: an arrow pointer
  bin/res/tool_wall.png     Create Wall: a short brick wall seen from the front
  bin/res/tool_item.png     Special item: a shiny ball with a plus sign
  bin/res/tool_play.png     Play Level: a green triangle pointing right
  bin/res/tool_decoration.png  Decoration: two pillars on a plinth, a ring above
  bin/res/tool_light.png    Light: a yellow sun with eight rays
  bin/res/tool_measure.png  Measure: a yellow ruler lying aslant, with its marks

Each is a 16 x 16 RGBA PNG, drawn from shapes with 8 x 8 supersampling so the
edges are smooth on any tool-bar background.

Usage: make_icons.py OUTPUT_FOLDER
"""

import math
import os
import sys

import imgio
from shapes import edge_distance, inside

SIZE = 16
SS = 8


ARROW = [(3.0, 1.0), (3.0, 13.5), (6.0, 10.6), (8.2, 15.2), (10.2, 14.3),
         (8.0, 9.8), (12.0, 9.8)]


def select_icon(x, y):
    ins = inside(ARROW, x, y)
    d = edge_distance(ARROW, x, y)
    if ins and d >= 0.9:
        return (1.0, 1.0, 1.0, 1.0)
    if ins or d < 0.5:
        return (0.0, 0.0, 0.0, 1.0)
    return None


def wall_icon(x, y):
    # Four courses of bricks, each course offset by half a brick.
    if not (1.0 <= x < 15.0 and 3.0 <= y < 14.0):
        return None
    if x < 1.7 or x >= 14.3 or y < 3.7 or y >= 13.3:
        return (0.25, 0.12, 0.08, 1.0)           # outline
    row = int((y - 3.7) / 2.4)
    yy = (y - 3.7) - row * 2.4
    offset = 2.0 if row % 2 else 0.0
    xx = (x - 1.7 + offset) % 4.0
    if yy < 0.55 or xx < 0.55:
        return (0.86, 0.83, 0.76, 1.0)           # mortar
    shade = 0.85 + 0.15 * ((row * 3 + int((x - 1.7 + offset) / 4.0)) % 3) / 2.0
    return (0.72 * shade, 0.25 * shade, 0.16 * shade, 1.0)


def item_icon(x, y):
    cx, cy, r = 8.0, 8.0, 6.6
    bx, by = x - cx, y - cy
    d = math.hypot(bx, by)
    if d >= r + 0.8:
        return None
    if d >= r:
        return (0.0, 0.15, 0.2, 1.0)
    ox, oy = bx / r, by / r
    nz = math.sqrt(max(0.0, 1 - ox * ox - oy * oy))
    light = max(0.0, -0.45 * ox - 0.55 * oy + 0.7 * nz)
    c = (0.2 + 0.3 * light, 0.55 + 0.45 * light, 0.65 + 0.35 * light)
    hl = math.hypot((ox + 0.4) / 0.3, (oy + 0.45) / 0.24)
    if hl < 1.0:
        c = tuple(v + (1.0 - v) * (1.0 - hl) for v in c)
    if (abs(bx) < 3.8 and abs(by) < 1.0) or (abs(bx) < 1.0 and abs(by) < 3.8):
        return (1.0, 1.0, 1.0, 1.0)
    if (abs(bx) < 4.6 and abs(by) < 1.8) or (abs(bx) < 1.8 and abs(by) < 4.6):
        c = tuple(v * 0.45 for v in c)
    return c + (1.0,)


PLAY = [(4.0, 2.5), (13.5, 8.0), (4.0, 13.5)]


def play_icon(x, y):
    ins = inside(PLAY, x, y)
    d = edge_distance(PLAY, x, y)
    if ins and d >= 0.8:
        shade = 0.75 + 0.25 * (1 - y / SIZE)
        return (0.15 * shade, 0.7 * shade, 0.2 * shade, 1.0)
    if ins or d < 0.45:
        return (0.05, 0.3, 0.08, 1.0)
    return None


def decoration_icon(x, y):
    # A ring above two pillars standing on a plinth.
    outline = (0.18, 0.16, 0.14, 1.0)
    stone = (0.78, 0.74, 0.66, 1.0)
    ring = math.hypot((x - 8.0) / 5.8, (y - 4.0) / 2.2)
    if 0.78 <= ring <= 1.0:
        return (0.55, 0.35, 0.75, 1.0)
    if 0.68 <= ring < 0.78 or 1.0 < ring <= 1.1:
        return (0.25, 0.12, 0.35, 1.0)
    if 1.5 <= x < 14.5 and 12.5 <= y < 15.0:
        return outline if (x < 2.2 or x >= 13.8 or y < 13.2 or y >= 14.3) else stone
    for left in (3.5, 9.5):
        if left <= x < left + 3.0 and 6.5 <= y < 12.5:
            return outline if (x < left + 0.7 or x >= left + 2.3 or y < 7.2) else stone
    return None


def light_icon(x, y):
    bx, by = x - 8.0, y - 8.0
    d = math.hypot(bx, by)
    if d < 3.6:
        return (1.0, 0.93 - 0.05 * d, 0.35, 1.0)
    if d < 4.3:
        return (0.55, 0.38, 0.0, 1.0)
    # Eight rays between radius 5 and 7.5.
    angle = math.atan2(by, bx)
    nearest = round(angle / (math.pi / 4)) * (math.pi / 4)
    off = abs(d * math.sin(angle - nearest))
    if 5.0 <= d <= 7.6 and off < 0.75:
        return (0.95, 0.7, 0.05, 1.0)
    return None


def measure_icon(x, y):
    # A ruler along the diagonal from bottom left to top right: u along it,
    # v across it, both from the icon's middle.
    bx, by = x - 8.0, y - 8.0
    u = (bx - by) / math.sqrt(2)
    v = (bx + by) / math.sqrt(2)
    if abs(u) > 9.2 or abs(v) > 3.2:
        return None
    if abs(u) > 8.4 or abs(v) > 2.5:
        return (0.35, 0.25, 0.02, 1.0)
    # Marks on one edge, every two units, a longer one in the middle.
    mark = u - 2.0 * round(u / 2.0)
    if v < -0.2 and abs(mark) < 0.35 and (v < 0.9 - 2.5 or abs(u) < 0.5 or v < -1.2):
        return (0.2, 0.15, 0.05, 1.0)
    return (0.98, 0.82, 0.25, 1.0)


def render(shape):
    img = imgio.Image(SIZE, SIZE, 4)
    for y in range(SIZE):
        for x in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for j in range(SS):
                for i in range(SS):
                    c = shape(x + (i + 0.5) / SS, y + (j + 0.5) / SS)
                    if c:
                        for k in range(3):
                            acc[k] += c[k] * c[3]
                        acc[3] += c[3]
            a = acc[3] / (SS * SS)
            px = tuple(int(round(255 * min(1.0, acc[k] / acc[3]))) for k in range(3)) if a > 0 else (0, 0, 0)
            img.put(x, y, px + (int(round(255 * a)),))
    return img


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for name, shape in (("tool_select.png", select_icon), ("tool_wall.png", wall_icon),
                        ("tool_item.png", item_icon), ("tool_play.png", play_icon),
                        ("tool_decoration.png", decoration_icon), ("tool_light.png", light_icon),
                        ("tool_measure.png", measure_icon)):
        imgio.write_png(os.path.join(sys.argv[1], name), render(shape))
