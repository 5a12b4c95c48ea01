#!/usr/bin/env python3
"""Writes a level for frame-rate measurements: a sky box, a 30 x 30 floor,
WALLS short walls in rows with lanes between them, and ITEMS normal items
in play at once. The snake starts in the free lane along the south edge.

    python3 tools/levels/make_bench_level.py OUT.xml [WALLS [ITEMS]]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_levels import Level, METAL, STONE, SKY_DUSK  # noqa: E402


def bench_level(walls, items):
    lv = Level(30, 30, [STONE, METAL], sky=SKY_DUSK,
               settings=dict(items=items, x=0, z=13, heading=90, speed=2))
    lv.floor_tex(sx=0.5, sy=0.5)
    # Rows of ten 1 x 1.5 walls, 2.5 units apart, from the north edge down.
    per_row = 10
    for k in range(walls):
        row, col = divmod(k, per_row)
        x = -12 + 2.7 * col
        z = -13 + 2.5 * row
        lv.wall(x, z, 1, 1.5, angle=(15 * k) % 90, tex=2)
    return lv


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    walls = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    items = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    with open(sys.argv[1], "w", newline="\n") as f:
        f.write(bench_level(walls, items).text())


if __name__ == "__main__":
    main()
