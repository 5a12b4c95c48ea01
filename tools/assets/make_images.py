#!/usr/bin/env python3
"""Paints every picture of the game except the font and writes it where the
programs look for it.

The pixels come from the compiled painter (painter.cpp and friends); this
script only renders the title lettering with ImageMagick, runs the painter and
stores the results in their file formats.

Usage: make_images.py PAINTER REPO_ROOT WORKDIR
"""

import os
import subprocess
import sys

import imgio

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

TEXTURES = ["stone", "grass", "metal", "wood", "sand", "tiles", "bricks", "marble"]

# sky name in the painter -> (folder under data/CubeMaps, file stem, extension)
SKIES = [
    ("day", "Special", "default", ".png"),
    ("sunset", "Sunset", "sunset", ".jpg"),
    ("night", "Night", "night", ".jpg"),
    ("nebula", "Nebula", "nebula", ".jpg"),
]
FACES = ["_negx", "_posx", "_negy", "_posy", "_negz", "_posz"]
SKY_SIZE = 256


def run(*cmd):
    subprocess.run(list(cmd), check=True)


def lettering(path, text, font, width, top, max_height):
    """White-on-black coverage mask of one line of text, 1024 x 512, centred,
    scaled to the given width (or height) with its top edge at `top`."""
    probe = subprocess.run(["convert", "-size", "2000x400", "xc:black", "-font", font,
                            "-pointsize", "100", "-fill", "white", "-annotate", "+20+200", text,
                            "-format", "%@", "info:"], check=True, capture_output=True, text=True)
    geom = probe.stdout.strip()                      # WxH+X+Y of the inked area
    wh, x, y = geom.split("+")[0], int(geom.split("+")[1]), int(geom.split("+")[2])
    w, h = (int(v) for v in wh.split("x"))
    scale = min(width / w, max_height / h)
    size = 100 * scale
    ink_w, ink_x, ink_y = w * scale, (x - 20) * scale, (y - 200) * scale
    ox = (1024 - ink_w) / 2 - ink_x
    oy = top - ink_y
    run("convert", "-size", "1024x512", "xc:black", "-font", font, "-pointsize", "%.2f" % size,
        "-fill", "white", "-annotate", "+%.1f+%.1f" % (ox, oy), text, "-depth", "8", path)


def jpg(ppm, out, quality=90):
    imgio.write_jpg(out, ppm, quality)


def main():
    painter, root, work = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(work, exist_ok=True)
    data = os.path.join(root, "data")

    def w(name):
        return os.path.join(work, name)

    # floor and wall textures
    for name in TEXTURES:
        run(painter, "texture", name, w(name + ".ppm"))
        jpg(w(name + ".ppm"), os.path.join(data, "Textures", name + ".jpg"), 90)
    run(painter, "texture", "missing", w("missing.ppm"))
    imgio.write_tga(os.path.join(data, "Textures", "Special", "no_texture.tga"),
                    imgio.read_pnm(w("missing.ppm")))

    # snake
    run(painter, "skin", w("skin.ppm"))
    jpg(w("skin.ppm"), os.path.join(data, "snake_skin", "skin_1.jpg"), 92)
    run(painter, "head", w("head.ppm"))
    jpg(w("head.ppm"), os.path.join(data, "snake_skin", "snake_head_sharpened.jpg"), 95)

    # items
    run(painter, "spheremap", w("sphere.ppm"))
    jpg(w("sphere.ppm"), os.path.join(data, "Spheremaps", "item.jpg"), 92)

    # sky boxes
    for sky, folder, stem, ext in SKIES:
        run(painter, "sky", sky, str(SKY_SIZE), w("sky_" + sky))
        for face in FACES:
            src = w("sky_" + sky + face + ".ppm")
            out = os.path.join(data, "CubeMaps", folder, stem + face + ext)
            if ext == ".png":
                imgio.write_png(out, imgio.read_pnm(src))
            else:
                jpg(src, out, 90)

    # menu title picture
    lettering(w("title.pgm"), "COILQUEST", FONT_BOLD, 930, 44, 150)
    lettering(w("subtitle.pgm"), "A 3D SNAKE ADVENTURE", FONT_BOLD, 470, 206, 30)
    run(painter, "splash", w("title.pgm"), w("subtitle.pgm"), w("splash.ppm"))
    imgio.write_bmp24(os.path.join(data, "Textures", "Player Interface", "splash.bmp"),
                      imgio.read_pnm(w("splash.ppm")))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main()
