#!/usr/bin/env python3
"""Looks at a sky box the way the level's sky-box node shows it, for a visual check.

The six face pictures are read and every output pixel casts a ray into the box
drawn by the node: the box corners and the texture coordinates of each face as
the node draws them, the box scaled by (-1, -1, 1), and t = 0 being the bottom
row of the picture file (the image library hands pictures to OpenGL bottom row
first, see level/ImageLibrary.h).  Output: a 360 x 180 degree panorama on top and
four 90-degree views below (towards two face edges, straight up and down), so
any seam or wrongly turned face shows at once.

Usage: preview_sky.py BASE.EXT OUT.png   e.g. preview_sky.py data/CubeMaps/Special/default.png /tmp/sky.png
"""

import math
import os
import subprocess
import sys
import tempfile

import imgio

SUFFIX = ["_negx", "_posx", "_negy", "_posy", "_negz", "_posz"]
CORNER = [(-1, 1, -1), (-1, -1, -1), (1, -1, -1), (1, 1, -1),
          (-1, 1, 1), (-1, -1, 1), (1, -1, 1), (1, 1, 1)]
FACE = [(3, 2, 6, 7), (4, 5, 1, 0), (4, 0, 3, 7), (1, 5, 6, 2), (7, 6, 5, 4), (0, 1, 2, 3)]
# the side of the unscaled box each face lies on: (axis, sign)
SIDE = [(0, 1), (0, -1), (1, 1), (1, -1), (2, 1), (2, -1)]


def load_face(path):
    if path.lower().endswith((".ppm", ".pgm")):
        return imgio.read_pnm(path)
    if path.lower().endswith(".png"):
        try:
            return imgio.read_png(path)
        except (ValueError, KeyError):
            pass
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "f.ppm")
        subprocess.run(["convert", path, "-depth", "8", ppm], check=True)
        return imgio.read_pnm(ppm)


def sample(img, s, down):
    """Bilinear sample; s from the left, `down` from the top of the picture."""
    x = min(max(s * img.width - 0.5, 0), img.width - 1.001)
    y = min(max(down * img.height - 0.5, 0), img.height - 1.001)
    x0, y0 = int(x), int(y)
    fx, fy = x - x0, y - y0
    out = []
    for c in range(3):
        a = img.get(x0, y0)[c] * (1 - fx) + img.get(x0 + 1, y0)[c] * fx
        b = img.get(x0, y0 + 1)[c] * (1 - fx) + img.get(x0 + 1, y0 + 1)[c] * fx
        out.append(int(round(a * (1 - fy) + b * fy)))
    return tuple(out)


def look(faces, w):
    """Colour seen in world direction w (y up)."""
    p = (-w[0], -w[1], w[2])          # undo the (-1, -1, 1) scale: point on the drawn box
    axis = max(range(3), key=lambda i: abs(p[i]))
    sign = 1 if p[axis] > 0 else -1
    f = SIDE.index((axis, sign))
    k = 1.0 / abs(p[axis])
    q = [p[i] * k for i in range(3)]
    # texture coordinates of the corners: (1, 0), (1, 1), (0, 1), (0, 0)
    c0, c2, c3 = (CORNER[FACE[f][i]] for i in (0, 2, 3))
    e_s = [c0[i] - c3[i] for i in range(3)]   # texture s grows from corner 3 to corner 0
    e_t = [c2[i] - c3[i] for i in range(3)]   # texture t grows from corner 3 to corner 2
    d = [q[i] - c3[i] for i in range(3)]
    s = sum(d[i] * e_s[i] for i in range(3)) / 4.0
    t = sum(d[i] * e_t[i] for i in range(3)) / 4.0
    return sample(faces[f], s, 1.0 - t)


def normalize(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def main():
    base, out_path = sys.argv[1], sys.argv[2]
    stem, ext = os.path.splitext(base)
    faces = [load_face(stem + sfx + ext) for sfx in SUFFIX]
    pw, ph = 512, 256
    view = 128
    canvas = imgio.Image(pw, ph + view, 3)
    for y in range(ph):
        el = math.pi / 2 - (y + 0.5) / ph * math.pi
        for x in range(pw):
            az = (x + 0.5) / pw * 2 * math.pi
            w = (math.cos(el) * math.sin(az), math.sin(el), -math.cos(el) * math.cos(az))
            canvas.put(x, y, look(faces, w))
    views = [((1, 0, -1), (0, 1, 0)), ((-1, 0.3, 1), (0, 1, 0)),
             ((0, 1, 0), (0, 0, -1)), ((0, -1, 0), (0, 0, -1))]
    for vi, (fwd, up) in enumerate(views):
        fwd = normalize(fwd)
        right = normalize(cross(fwd, up))
        upv = cross(right, fwd)
        for y in range(view):
            for x in range(view):
                a = ((x + 0.5) / view) * 2 - 1
                b = 1 - ((y + 0.5) / view) * 2
                w = normalize(tuple(fwd[i] + a * right[i] + b * upv[i] for i in range(3)))
                canvas.put(vi * view + x, ph + y, look(faces, w))
    imgio.write_png(out_path, canvas)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main()
