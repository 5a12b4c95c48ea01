#!/usr/bin/env python3
"""Draws the desktop icons of the game and of the level editor, at the sizes
of the desktop's hicolor icon theme:

  OUTPUT/hicolor/<N>x<N>/apps/coilquest.png          the game: a snake coiled
                                                     in a spiral on a dusk-blue tile
  OUTPUT/hicolor/<N>x<N>/apps/coilquest-editor.png   the editor: the coil on
                                                     squared paper, a wall and a pencil

N is 16, 22, 24, 32, 48, 64, 128 and 256. Each picture is an RGBA PNG drawn
from shapes (distance functions over the unit square) with supersampling, so
the same program gives the same bytes on every run.

Usage: make_app_icons.py OUTPUT_FOLDER
"""

import math
import os
import sys

import imgio

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


# ------------------------------------------------------------------ helpers

def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def over(top, below):
    """Composites the RGBA colour `top` over `below` (None is transparent)."""
    if top is None:
        return below
    if below is None or top[3] >= 1.0:
        return top
    a = top[3] + below[3] * (1 - top[3])
    if a <= 0:
        return None
    rgb = tuple((top[k] * top[3] + below[k] * below[3] * (1 - top[3])) / a for k in range(3))
    return rgb + (a,)


def rounded_square(u, v, inset, radius):
    """Signed distance to a square inset from the unit square, corners rounded."""
    qx = abs(u - 0.5) - (0.5 - inset - radius)
    qy = abs(v - 0.5) - (0.5 - inset - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment_distance(u, v, ax, ay, bx, by):
    """Distance to the segment a-b and the position along it (0 at a, 1 at b)."""
    dx, dy = bx - ax, by - ay
    t = ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)
    t = min(1.0, max(0.0, t))
    return math.hypot(u - ax - t * dx, v - ay - t * dy), t


# ------------------------------------------------------------------ the coil

class Coil:
    """A snake lying in an Archimedean spiral r = r0 + b * theta around (cx, cy),
    its tail at the centre and its head at the outer end."""

    def __init__(self, cx, cy, scale):
        self.cx, self.cy, self.s = cx, cy, scale
        self.r0 = 0.035 * scale
        self.b = 0.0215 * scale
        self.theta0 = 0.9 * math.pi
        self.theta1 = 4.15 * math.pi
        self.width = 0.058 * scale  # half the body's width at its widest

    def radius(self, theta):
        return self.r0 + self.b * theta

    def half_width(self, theta):
        # The tail tapers over its first turn.
        grown = (theta - self.theta0) / (1.6 * math.pi)
        return self.width * (0.3 + 0.7 * min(1.0, max(0.0, grown)))

    def point(self, theta):
        r = self.radius(theta)
        return self.cx + r * math.cos(theta), self.cy - r * math.sin(theta)

    def tangent(self, theta):
        r = self.radius(theta)
        dx = self.b * math.cos(theta) - r * math.sin(theta)
        dy = -(self.b * math.sin(theta) + r * math.cos(theta))
        n = math.hypot(dx, dy)
        return dx / n, dy / n

    def body(self, u, v):
        """The body's colour at (u, v), or None."""
        x, y = u - self.cx, self.cy - v
        rho = math.hypot(x, y)
        phi = math.atan2(y, x) % (2 * math.pi)
        best = None
        k = 0
        while True:
            theta = phi + 2 * math.pi * k
            if theta > self.theta1:
                break
            if theta >= self.theta0:
                w = self.half_width(theta)
                t = (rho - self.radius(theta)) / w
                if abs(t) <= 1.0 and (best is None or abs(t) < abs(best[0])):
                    best = (t, theta)
            k += 1
        # The rounded tip of the tail.
        tx, ty = self.point(self.theta0)
        tip = math.hypot(u - tx, v - ty) / self.half_width(self.theta0)
        if best is None and tip <= 1.0:
            best = (tip, self.theta0)
        if best is None:
            return None
        t, theta = best
        return self.skin(t, theta)

    def skin(self, t, along):
        """A tube seen from above: t across it (-1 .. 1), `along` its angle."""
        if abs(t) > 0.86:
            return (0.05, 0.18, 0.06, 1.0)  # outline
        n = math.sqrt(max(0.0, 1 - t * t))
        light = 0.35 + 0.65 * n * (0.75 + 0.25 * -t)
        base = (0.36, 0.66, 0.22)
        # Dark diamonds along the back.
        phase = (along * 7.0 / math.pi) % 2.0 - 1.0
        if abs(phase) + abs(t) * 1.6 < 0.55:
            base = (0.10, 0.30, 0.08)
        c = tuple(min(1.0, x * light) for x in base)
        shine = max(0.0, 1 - abs(t + 0.35) / 0.18) * n
        return mix(c, (0.95, 1.0, 0.85), 0.55 * shine) + (1.0,)

    def head(self, u, v):
        """The head at the outer end, or None."""
        hx, hy = self.point(self.theta1)
        ax, ay = self.tangent(self.theta1)
        # Heading on along the spiral, seen from above: forward and sideways.
        cx, cy = hx + ax * 0.055 * self.s, hy + ay * 0.055 * self.s
        f = ((u - cx) * ax + (v - cy) * ay) / (0.095 * self.s)
        side = (-(u - cx) * ay + (v - cy) * ax) / (0.075 * self.s)
        e = f * f + side * side
        if e > 1.0:
            return None
        for eye_side in (-0.52, 0.52):
            ef = (f - 0.3) / 0.2
            es = (side - eye_side) / 0.26
            d = ef * ef + es * es
            if d <= 1.0:
                if d <= 0.3:
                    return (0.02, 0.02, 0.02, 1.0)
                return (0.98, 0.82, 0.15, 1.0)
        if e > 0.8:
            return (0.05, 0.18, 0.06, 1.0)
        n = math.sqrt(1 - e)
        light = 0.4 + 0.6 * n
        c = tuple(min(1.0, x * light) for x in (0.36, 0.66, 0.22))
        shine = max(0.0, 1 - math.hypot(f + 0.1, side + 0.35) / 0.3)
        return mix(c, (0.95, 1.0, 0.85), 0.5 * shine) + (1.0,)

    def colour(self, u, v):
        return over(self.head(u, v), self.body(u, v))


# ------------------------------------------------------------------ the icons

GAME_COIL = Coil(0.5, 0.53, 1.0)


def game_icon(u, v):
    d = rounded_square(u, v, 0.03, 0.19)
    if d > 0:
        return None
    top, bottom = (0.20, 0.42, 0.60), (0.06, 0.13, 0.24)
    tile = mix(top, bottom, v) + (1.0,)
    if d > -0.022:
        tile = (0.03, 0.07, 0.13, 1.0)
    # A soft light behind the coil.
    glow = max(0.0, 1 - math.hypot(u - 0.5, v - 0.5) / 0.45)
    tile = mix(tile[:3], (0.42, 0.62, 0.70), 0.35 * glow * glow) + (1.0,)
    return over(GAME_COIL.colour(u, v), tile)


EDITOR_COIL = Coil(0.40, 0.58, 0.78)


def pencil(u, v):
    ax, ay, bx, by = 0.60, 0.93, 0.93, 0.47  # tip at a, eraser at b
    d, t = segment_distance(u, v, ax, ay, bx, by)
    half = 0.075
    if t < 0.22:  # the sharpened cone, narrowing to the tip
        half *= t / 0.22
    if d > half:
        return None
    if d > half - 0.02:
        return (0.15, 0.10, 0.05, 1.0)
    if t < 0.08:
        return (0.12, 0.12, 0.14, 1.0)  # graphite
    if t < 0.22:
        return (0.93, 0.80, 0.58, 1.0)  # bare wood
    if t > 0.86:
        return (0.92, 0.52, 0.58, 1.0)  # eraser
    if t > 0.80:
        return (0.70, 0.72, 0.76, 1.0)  # ferrule
    shade = 0.8 + 0.2 * (1 - d / half)
    return (0.98 * shade, 0.78 * shade, 0.16 * shade, 1.0)


def wall(u, v):
    if not (0.14 <= u <= 0.62 and 0.13 <= v <= 0.27):
        return None
    if u < 0.16 or u > 0.60 or v < 0.15 or v > 0.25:
        return (0.30, 0.13, 0.07, 1.0)
    course = int((v - 0.15) / 0.05)
    offset = 0.04 if course % 2 else 0.0
    if (v - 0.15) % 0.05 < 0.01 or (u - 0.16 + offset) % 0.08 < 0.01:
        return (0.86, 0.83, 0.76, 1.0)  # mortar
    return (0.70, 0.30, 0.17, 1.0)


def editor_icon(u, v):
    d = rounded_square(u, v, 0.04, 0.12)
    if d > 0:
        return None
    paper = (0.95, 0.96, 0.93, 1.0)
    if d > -0.02:
        paper = (0.35, 0.42, 0.50, 1.0)
    else:
        gx = (u - 0.04) % 0.115
        gy = (v - 0.04) % 0.115
        if min(gx, 0.115 - gx) < 0.007 or min(gy, 0.115 - gy) < 0.007:
            paper = (0.62, 0.75, 0.90, 1.0)
    colour = over(EDITOR_COIL.colour(u, v), paper)
    colour = over(wall(u, v), colour)
    return over(pencil(u, v), colour)


# ------------------------------------------------------------------ output

def render(shape, size):
    ss = 4 if size <= 64 else 3
    img = imgio.Image(size, size, 4)
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for j in range(ss):
                for i in range(ss):
                    c = shape((x + (i + 0.5) / ss) / size, (y + (j + 0.5) / ss) / size)
                    if c:
                        for k in range(3):
                            acc[k] += c[k] * c[3]
                        acc[3] += c[3]
            a = acc[3] / (ss * ss)
            if a > 0:
                px = tuple(int(round(255 * min(1.0, acc[k] / acc[3]))) for k in range(3))
            else:
                px = (0, 0, 0)
            img.put(x, y, px + (int(round(255 * a)),))
    return img


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for size in SIZES:
        folder = os.path.join(sys.argv[1], "hicolor", "%dx%d" % (size, size), "apps")
        for name, shape in (("coilquest.png", game_icon), ("coilquest-editor.png", editor_icon)):
            path = os.path.join(folder, name)
            imgio.ensure_dir(path)
            imgio.write_png(path, render(shape, size))


if __name__ == "__main__":
    main()
