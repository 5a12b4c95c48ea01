"""Small image file readers and writers for the asset generators.

Pixels are handled as bytes/bytearray rows in top-to-bottom order, RGB or RGBA,
8 bits per channel.  Everything here uses the Python standard library only, so
the files come out byte-for-byte the same on every run.
"""

import os
import struct
import subprocess
import zlib


class Image:
    """A plain pixel buffer: width, height, channels (1, 3 or 4), data top row first."""

    def __init__(self, width, height, channels, data=None):
        self.width = width
        self.height = height
        self.channels = channels
        size = width * height * channels
        self.data = bytearray(data) if data is not None else bytearray(size)
        if len(self.data) != size:
            raise ValueError("pixel buffer has %d bytes, expected %d" % (len(self.data), size))

    def row(self, y):
        n = self.width * self.channels
        return self.data[y * n:(y + 1) * n]

    def get(self, x, y):
        i = (y * self.width + x) * self.channels
        return tuple(self.data[i:i + self.channels])

    def put(self, x, y, px):
        i = (y * self.width + x) * self.channels
        self.data[i:i + self.channels] = bytes(px)


def ensure_dir(path):
    d = os.path.dirname(path)
    if d:
        os.makedirs(d, exist_ok=True)


# ---------------------------------------------------------------- netpbm

def _pnm_tokens(buf, count, pos):
    out = []
    while len(out) < count:
        while buf[pos:pos + 1].isspace():
            pos += 1
        if buf[pos:pos + 1] == b"#":
            while buf[pos:pos + 1] not in (b"\n", b""):
                pos += 1
            continue
        start = pos
        while not buf[pos:pos + 1].isspace():
            pos += 1
        out.append(buf[start:pos])
    return out, pos + 1


def read_pnm(path):
    """Reads a binary PGM (P5), PPM (P6) or PAM (P7, GRAYSCALE/RGB/RGB_ALPHA) file."""
    with open(path, "rb") as f:
        buf = f.read()
    magic = buf[:2]
    if magic in (b"P5", b"P6"):
        (w, h, maxval), pos = _pnm_tokens(buf, 3, 2)
        w, h = int(w), int(h)
        if int(maxval) != 255:
            raise ValueError("%s: only 8-bit netpbm files are read" % path)
        ch = 1 if magic == b"P5" else 3
        return Image(w, h, ch, buf[pos:pos + w * h * ch])
    if magic == b"P7":
        end = buf.index(b"ENDHDR\n") + len(b"ENDHDR\n")
        fields = {}
        for line in buf[3:end].decode("ascii").splitlines():
            parts = line.split()
            if len(parts) >= 2:
                fields[parts[0]] = parts[1]
        w, h, ch = int(fields["WIDTH"]), int(fields["HEIGHT"]), int(fields["DEPTH"])
        return Image(w, h, ch, buf[end:end + w * h * ch])
    raise ValueError("%s: not a binary netpbm file" % path)


def write_ppm(path, img):
    ensure_dir(path)
    if img.channels == 3:
        head = b"P6\n%d %d\n255\n" % (img.width, img.height)
    elif img.channels == 1:
        head = b"P5\n%d %d\n255\n" % (img.width, img.height)
    else:
        head = (b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                % (img.width, img.height))
    with open(path, "wb") as f:
        f.write(head)
        f.write(img.data)


# ---------------------------------------------------------------- PNG

def _png_chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, img):
    """8-bit greyscale, RGB or RGBA PNG without ancillary chunks."""
    ensure_dir(path)
    colour_type = {1: 0, 3: 2, 4: 6}[img.channels]
    stride = img.width * img.channels
    raw = bytearray()
    for y in range(img.height):
        raw.append(0)  # filter type None: simple and deterministic
        raw += img.data[y * stride:(y + 1) * stride]
    ihdr = struct.pack(">IIBBBBB", img.width, img.height, 8, colour_type, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_png_chunk(b"IHDR", ihdr))
        f.write(_png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(_png_chunk(b"IEND", b""))


def read_png(path):
    """Reads the PNG files written by write_png (8-bit, non-interlaced, any filter)."""
    with open(path, "rb") as f:
        buf = f.read()
    pos = 8
    idat = b""
    w = h = ch = None
    while pos < len(buf):
        n, kind = struct.unpack(">I4s", buf[pos:pos + 8])
        payload = buf[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", payload)
            if depth != 8 or interlace != 0:
                raise ValueError("%s: unsupported PNG layout" % path)
            ch = {0: 1, 2: 3, 6: 4, 4: 2}[ctype]
        elif kind == b"IDAT":
            idat += payload
    raw = zlib.decompress(idat)
    stride = w * ch
    out = bytearray(w * h * ch)
    prev = bytearray(stride)
    p = 0
    for y in range(h):
        ftype = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for i in range(stride):
            a = line[i - ch] if i >= ch else 0
            b = prev[i]
            c = prev[i - ch] if i >= ch else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif ftype == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return Image(w, h, ch, out)


# ---------------------------------------------------------------- TGA

def write_tga(path, img):
    """Uncompressed true-colour TGA (type 2), 24 or 32 bits, rows stored bottom-up.

    The image descriptor says 'origin lower left' and, for 32 bits, 8 alpha bits.
    """
    ensure_dir(path)
    if img.channels not in (3, 4):
        raise ValueError("TGA needs RGB or RGBA pixels")
    bpp = img.channels * 8
    descriptor = 8 if img.channels == 4 else 0
    head = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0,
                       img.width, img.height, bpp, descriptor)
    out = bytearray(head)
    for y in range(img.height - 1, -1, -1):
        row = img.row(y)
        for x in range(img.width):
            px = row[x * img.channels:(x + 1) * img.channels]
            out += bytes((px[2], px[1], px[0]))
            if img.channels == 4:
                out.append(px[3])
    # TGA 2.0 footer without extension or developer areas
    out += struct.pack("<II", 0, 0) + b"TRUEVISION-XFILE.\x00"
    with open(path, "wb") as f:
        f.write(out)


# ---------------------------------------------------------------- BMP

def write_bmp24(path, img):
    """Classic Windows bitmap: BITMAPFILEHEADER + BITMAPINFOHEADER (40 bytes),
    24 bits per pixel, BI_RGB (uncompressed), rows bottom-up in B, G, R order,
    each row padded to a multiple of four bytes."""
    ensure_dir(path)
    if img.channels != 3:
        raise ValueError("a 24-bit bitmap needs RGB pixels")
    row_bytes = (img.width * 3 + 3) & ~3
    pad = row_bytes - img.width * 3
    image_size = row_bytes * img.height
    offset = 14 + 40
    out = bytearray(struct.pack("<2sIHHI", b"BM", offset + image_size, 0, 0, offset))
    out += struct.pack("<IiiHHIIiiII", 40, img.width, img.height, 1, 24, 0, image_size,
                       2835, 2835, 0, 0)
    for y in range(img.height - 1, -1, -1):
        row = img.row(y)
        for x in range(img.width):
            out += bytes((row[3 * x + 2], row[3 * x + 1], row[3 * x]))
        out += b"\x00" * pad
    with open(path, "wb") as f:
        f.write(out)


# ---------------------------------------------------------------- CUR

def write_cur(path, img, hotspot_x, hotspot_y):
    """Windows cursor file with one 32-bit image (BGRA colour plane followed by
    the 1-bit AND mask).  Pixels with alpha below 128 are transparent in the mask."""
    ensure_dir(path)
    if img.channels != 4:
        raise ValueError("a cursor needs RGBA pixels")
    w, h = img.width, img.height
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        row = img.row(y)
        for x in range(w):
            r, g, b, a = row[4 * x:4 * x + 4]
            xor += bytes((b, g, r, a))
    mask_row = ((w + 31) // 32) * 4
    andmask = bytearray()
    for y in range(h - 1, -1, -1):
        bits = bytearray(mask_row)
        for x in range(w):
            if img.get(x, y)[3] < 128:
                bits[x >> 3] |= 0x80 >> (x & 7)
        andmask += bits
    dib = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(xor) + len(andmask),
                      0, 0, 0, 0) + xor + andmask
    header = struct.pack("<HHH", 0, 2, 1)  # reserved, type 2 = cursor, one image
    entry = struct.pack("<BBBBHHII", w & 255, h & 255, 0, 0, hotspot_x, hotspot_y,
                        len(dib), 6 + 16)
    with open(path, "wb") as f:
        f.write(header + entry + dib)


# ---------------------------------------------------------------- JPEG

def write_jpg(path, ppm_path, quality=90):
    """JPEG through ImageMagick: baseline, 4:2:0, no metadata, always true colour."""
    ensure_dir(path)
    subprocess.run(["convert", ppm_path, "-strip", "-interlace", "none",
                    "-sampling-factor", "2x2", "-quality", str(quality),
                    "-type", "TrueColor", path], check=True)


def read_tga(path):
    """Reads an uncompressed true-colour TGA (24 or 32 bits) into top-down RGB(A)."""
    with open(path, "rb") as f:
        buf = f.read()
    idlen, cmtype, itype = buf[0], buf[1], buf[2]
    w, h, bpp, desc = struct.unpack("<HHBB", buf[12:18])
    if itype != 2 or cmtype != 0 or bpp not in (24, 32):
        raise ValueError("%s: only uncompressed true-colour TGA files are read" % path)
    ch = bpp // 8
    pos = 18 + idlen
    img = Image(w, h, ch)
    top_down = bool(desc & 0x20)
    for r in range(h):
        y = r if top_down else h - 1 - r
        for x in range(w):
            p = buf[pos:pos + ch]
            pos += ch
            px = (p[2], p[1], p[0]) + ((p[3],) if ch == 4 else ())
            img.put(x, y, px)
    return img
