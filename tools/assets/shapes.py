"""Shape tests shared by the drawing tools: polygons given as lists of (x, y)."""

import math


def inside(poly, x, y):
    """Whether (x, y) lies inside the polygon (even-odd rule)."""
    hit = False
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        if (y0 > y) != (y1 > y):
            if x0 + (y - y0) * (x1 - x0) / (y1 - y0) > x:
                hit = not hit
    return hit


def edge_distance(poly, x, y):
    """Distance from (x, y) to the nearest edge of the polygon."""
    best = 1e9
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)))
    return best
