#!/usr/bin/env python3
"""Draws sample lines with characters.tga the way the game does (16-pixel cells,
16-pixel advance, glyph tinted by the current colour and blended by its alpha)
and writes a PNG for a visual check.

Usage: preview_font.py characters.tga OUT.png [BACKGROUND.ppm]
"""
import sys

import imgio


def draw(canvas, font, x, y_top, text, colour):
    for ch in text:
        c = ord(ch) if isinstance(ch, str) else ch
        cx, cy = (c % 16) * 16, (c // 16) * 16
        for j in range(16):
            for i in range(16):
                r, g, b, a = font.get(cx + i, cy + j)
                if a == 0:
                    continue
                px, py = x + i, y_top + j
                if not (0 <= px < canvas.width and 0 <= py < canvas.height):
                    continue
                al = a / 255.0
                bg = canvas.get(px, py)
                out = tuple(int(round(bg[k] * (1 - al) + (rgb * colour[k]) * al))
                            for k, rgb in enumerate((r, g, b)))
                canvas.put(px, py, out)
        x += 16


def main():
    font = imgio.read_tga(sys.argv[1])
    w, h = 640, 300
    canvas = imgio.Image(w, h, 3)
    if len(sys.argv) > 3:
        bg = imgio.read_pnm(sys.argv[3])
        for y in range(h):
            for x in range(w // 2, w):
                canvas.put(x, y, bg.get(x % bg.width, y % bg.height))
    white, red, dark, yellow = (1, 1, 1), (1, 0, 0), (0.7, 0, 0), (1, 1, 0)
    draw(canvas, font, 10, 10, "MAIN MENU", white)
    items = ["New Game", "Training", "Options", "Hi-Scores", "Quit"]
    for i, it in enumerate(items):
        draw(canvas, font, 10, 34 + i * 21, "\x0e " + it, red if i == 0 else dark)
    box = 10
    draw(canvas, font, 10, 150, "Choose Player Name:", dark)
    draw(canvas, font, 10, 175, [18] + [19] * box + [20], dark)
    draw(canvas, font, 10, 191, [21] + [ord(c) for c in "Ziggy     "] + [23], dark)
    draw(canvas, font, 10 + 6 * 16, 191, [10], dark)
    draw(canvas, font, 10, 207, [24] + [25] * box + [26], dark)
    draw(canvas, font, 10, 235, " 1      ABC    \x0e  12345 punti", dark)
    draw(canvas, font, 330, 10, "ABC - SCORE: 120", white)
    draw(canvas, font, 330, 30, "ITEMS: 3 - GOAL: 10", white)
    draw(canvas, font, 330, 50, "LIVES: 3", white)
    draw(canvas, font, 330, 80, "NO GROWTH - 4.50", white)
    draw(canvas, font, 330, 110, "Level 2 - Press", yellow)
    draw(canvas, font, 330, 130, "[SPACE] to start!", yellow)
    draw(canvas, font, 330, 160, "abcdefghijklmnopq", white)
    draw(canvas, font, 330, 180, "rstuvwxyz 0123456", white)
    draw(canvas, font, 330, 200, "789 !\"#$%&'()*+,-", white)
    draw(canvas, font, 330, 220, "./:;<=>?@[\\]^_`{|", white)
    draw(canvas, font, 330, 240, "}~ \u00e0\u00e9\u00ee\u00f5\u00fc\u00df\u00c7\u00d1\u00c5\u00a9", white)
    imgio.write_png(sys.argv[2], canvas)


if __name__ == "__main__":
    main()
