#!/usr/bin/env python3
"""Builds data/Fonts/characters.tga, the game's bitmap font.

Layout: 256 x 256 pixels, 16 x 16 cells of 16 x 16 pixels.  The glyph of
character code c sits in column c % 16 and row c // 16, rows counted from the
top of the picture (the game flips the picture so that its top is t = 1 and
draws each cell upright).  Glyphs are white with an alpha channel and a soft
dark rim, so the colour set by the game tints them and they stay readable over
bright floors.

Text glyphs are rasterized from DejaVu Sans Mono Bold (Debian package
fonts-dejavu-core) by ImageMagick at four times the final size, stretched a
little in width to suit the 16-pixel advance, and reduced by box filtering.
The picture glyphs used by the menu are drawn here:

  10  text cursor of the name entry box (a thick underline bar)
  14  menu marker (a shaded right-pointing arrowhead)
  18  box top-left corner      19  box top edge      20  box top-right corner
  21  box left edge                                  23  box right edge
  24  box bottom-left corner   25  box bottom edge   26  box bottom-right corner

The box pieces join edge to edge: the frame line runs through the middle of
each cell and the corners are rounded.

Usage: make_font.py OUTPUT.tga WORKDIR
"""

import math
import os
import subprocess
import sys

import imgio

CELL = 16            # final cell size in pixels
SS_X, SS_Y = 3, 4    # supersampling: hi-res cell is 48 x 64, i.e. glyphs get 4/3 wider
HI_W, HI_H = CELL * SS_X, CELL * SS_Y
PAD = 16             # hi-res rows above and below each cell, so no glyph reaches a neighbour
SLOT_H = HI_H + 2 * PAD
POINTSIZE = 56       # em of 14 final pixels (at 72 dpi ImageMagick points are pixels)
POINTSIZE_ACCENTED_CAPS = 50  # accented capitals are drawn a little smaller so their marks fit
BASELINE = 12        # final pixel row of the baseline, counted from the cell top
FONT_CANDIDATES = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
]

PICTURE_CODES = (10, 14, 18, 19, 20, 21, 23, 24, 25, 26)


def find_font():
    for path in FONT_CANDIDATES:
        if os.path.exists(path):
            return path
    sys.exit("make_font: DejaVu Sans Mono Bold not found; install fonts-dejavu-core")


def text_codes():
    codes = list(range(33, 127))              # printable ASCII (32 is the blank)
    codes += list(range(161, 256))            # Latin-1 letters and signs (160 is a blank)
    codes.remove(173)                         # soft hyphen: invisible
    return codes


def im_escape(ch):
    if ch == "%":
        return "%%"
    if ch == "\\":
        return "\\\\"
    if ch == "@":
        return "\\@"
    return ch


def rasterize_text(workdir, font):
    """One ImageMagick run draws every text glyph into a hi-res atlas of grey coverage."""
    raw = os.path.join(workdir, "font_hi.gray")
    cmd = ["convert", "-size", "%dx%d" % (16 * HI_W, 16 * SLOT_H), "xc:black",
           "-font", font, "-fill", "white"]
    for size, codes in ((POINTSIZE, [c for c in text_codes() if not 0xC0 <= c <= 0xDD]),
                        (POINTSIZE_ACCENTED_CAPS, [c for c in text_codes() if 0xC0 <= c <= 0xDD])):
        cmd += ["-pointsize", str(size)]
        x_in_cell = (HI_W - 0.602 * size) / 2.0
        for c in codes:
            col, row = c % 16, c // 16
            x = col * HI_W + x_in_cell
            y = row * SLOT_H + PAD + BASELINE * SS_Y
            cmd += ["-annotate", "+%d+%d" % (round(x), y), im_escape(chr(c))]
    cmd += ["-depth", "8", "gray:" + raw]
    subprocess.run(cmd, check=True)
    with open(raw, "rb") as f:
        data = f.read()
    if len(data) != 16 * HI_W * 16 * SLOT_H:
        sys.exit("make_font: unexpected raster size from ImageMagick")
    return data


def reduce_cell(hi, code):
    """Box-filters one hi-res cell to a 16 x 16 coverage grid (floats 0..1)."""
    col, row = code % 16, code // 16
    stride = 16 * HI_W
    cov = [[0.0] * CELL for _ in range(CELL)]
    for y in range(CELL):
        for x in range(CELL):
            s = 0
            for yy in range(SS_Y):
                base = (row * SLOT_H + PAD + y * SS_Y + yy) * stride + col * HI_W + x * SS_X
                s += sum(hi[base:base + SS_X])
            cov[y][x] = s / (255.0 * SS_X * SS_Y)
    return cov


# ---------------------------------------------------------------- picture glyphs

def supersample(shape, n=8):
    """Coverage of a shape given as inside(x, y) in cell pixel units (0..16)."""
    cov = [[0.0] * CELL for _ in range(CELL)]
    for y in range(CELL):
        for x in range(CELL):
            hits = 0
            for j in range(n):
                for i in range(n):
                    if shape(x + (i + 0.5) / n, y + (j + 0.5) / n):
                        hits += 1
            cov[y][x] = hits / float(n * n)
    return cov


def shade_grid(func):
    return [[func(x + 0.5, y + 0.5) for x in range(CELL)] for y in range(CELL)]


LINE_C = 8.0     # the frame line is centred on this pixel coordinate
LINE_HALF = 1.25  # half thickness of the frame line
RADIUS = 5.0     # corner radius of the frame


def frame_piece(kind):
    """Shape of one box piece; kind is one of tl, t, tr, l, r, bl, b, br."""
    def near(d):
        return abs(d) <= LINE_HALF

    def corner(cx, cy, qx, qy):
        # rounded corner whose arc centre is at (cx, cy); the arc lies in the
        # quadrant pointing along (qx, qy) away from that centre
        def inside(x, y):
            dx, dy = x - cx, y - cy
            if dx * qx >= 0 and dy * qy >= 0:
                return near(math.hypot(dx, dy) - RADIUS)
            if dx * qx >= 0 and dy * qy < 0:   # straight continuation
                return near(dx - qx * RADIUS)
            if dx * qx < 0 and dy * qy >= 0:
                return near(dy - qy * RADIUS)
            return False
        return inside

    c, r = LINE_C, RADIUS
    if kind == "t" or kind == "b":
        return lambda x, y: near(y - c)
    if kind == "l" or kind == "r":
        return lambda x, y: near(x - c)
    # corner arcs: the line comes in from the edge shared with the neighbour
    # and turns towards the other neighbour
    if kind == "tl":   # continues to the right and down
        return corner(c + r, c + r, -1, -1)
    if kind == "tr":   # continues to the left and down
        return corner(c - r, c + r, 1, -1)
    if kind == "bl":   # continues to the right and up
        return corner(c + r, c - r, -1, 1)
    if kind == "br":   # continues to the left and up
        return corner(c - r, c - r, 1, 1)
    raise ValueError(kind)


def frame_glyph(kind):
    cov = supersample(frame_piece(kind))
    # a light centre line over a slightly darker rim gives the frame some depth
    shade = shade_grid(lambda x, y: 1.0)
    return cov, shade


def cursor_glyph():
    cov = supersample(lambda x, y: 2.0 <= x <= 14.0 and BASELINE + 0.5 <= y <= BASELINE + 3.5)
    shade = shade_grid(lambda x, y: 1.0 - 0.25 * max(0.0, y - (BASELINE + 1.5)) / 2.0)
    return cov, shade


def marker_glyph():
    # arrowhead pointing right, with a notch at the back
    tip_x, back_x, half_h, mid_y, notch = 13.5, 3.0, 5.5, 7.5, 2.5

    def inside(x, y):
        if x < back_x or x > tip_x:
            return False
        t = (tip_x - x) / (tip_x - back_x)       # 1 at the back, 0 at the tip
        if abs(y - mid_y) > half_h * t:
            return False
        notch_x = back_x + notch * (1.0 - abs(y - mid_y) / half_h)
        return x >= notch_x

    cov = supersample(inside)

    def shade(x, y):
        # lit from the top left: bright upper face, darker lower face
        up = (mid_y - y) / half_h
        v = 0.78 + 0.22 * up
        hl = math.exp(-((x - 6.5) ** 2 + (y - 5.5) ** 2) / 3.0)
        return max(0.0, min(1.0, v + 0.35 * hl))
    return cov, shade_grid(shade)


def picture_glyphs():
    kinds = {18: "tl", 19: "t", 20: "tr", 21: "l", 23: "r", 24: "bl", 25: "b", 26: "br"}
    out = {code: frame_glyph(kind) for code, kind in kinds.items()}
    out[10] = cursor_glyph()
    out[14] = marker_glyph()
    return out


# ---------------------------------------------------------------- assembly

def compose(cov, shade, rim_strength=0.75):
    """RGBA pixels of a cell: the shaded glyph over a one-pixel dark rim."""
    rim = [[0.0] * CELL for _ in range(CELL)]
    for y in range(CELL):
        for x in range(CELL):
            m = 0.0
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    yy, xx = y + dy, x + dx
                    if 0 <= yy < CELL and 0 <= xx < CELL:
                        w = 1.0 if dx == 0 or dy == 0 else 0.7
                        m = max(m, cov[yy][xx] * w)
            rim[y][x] = m * rim_strength
    px = []
    for y in range(CELL):
        for x in range(CELL):
            a_g = cov[y][x]
            a_r = rim[y][x]
            a = a_g + a_r * (1.0 - a_g)
            if a <= 0.0:
                px.append((255, 255, 255, 0))
                continue
            lum = (shade[y][x] * a_g) / a      # the rim is black
            v = int(round(255 * max(0.0, min(1.0, lum))))
            px.append((v, v, v, int(round(255 * min(1.0, a)))))
    return px


def build(out_path, workdir):
    os.makedirs(workdir, exist_ok=True)
    hi = rasterize_text(workdir, find_font())
    atlas = imgio.Image(16 * CELL, 16 * CELL, 4)
    # fully transparent white everywhere, so filtering never pulls in a dark fringe
    for i in range(0, len(atlas.data), 4):
        atlas.data[i:i + 3] = b"\xff\xff\xff"
    flat = shade_grid(lambda x, y: 1.0)
    cells = {c: (reduce_cell(hi, c), flat) for c in text_codes()}
    cells.update(picture_glyphs())
    for code, (cov, shade) in cells.items():
        pixels = compose(cov, shade)
        x0, y0 = (code % 16) * CELL, (code // 16) * CELL
        for i, p in enumerate(pixels):
            atlas.put(x0 + i % CELL, y0 + i // CELL, p)
    imgio.write_tga(out_path, atlas)
    return atlas


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build(sys.argv[1], sys.argv[2])
