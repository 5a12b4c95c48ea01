#!/usr/bin/env python3
"""Draws a music file as a picture for checking by eye: a spectrogram (time to
the right, frequency upwards on a logarithmic scale from 40 Hz to 16 kHz, level
as brightness over 60 dB) above a strip of the short-term level, so that the
sections of a track and the spread of its energy can be seen. Lines mark
250 Hz, 2 kHz and 6 kHz.

Usage: preview_music.py FILE.ogg|FILE.wav OUT.png [WIDTH]
"""

import math
import os
import subprocess
import sys
import tempfile

import audio_measure
import imgio

HEIGHT, STRIP, SIZE = 256, 48, 2048
LOW, HIGH, RANGE_DB = 40.0, 16000.0, 60.0


def load(path):
    if not path.endswith(".ogg"):
        return audio_measure.read_wav(path)
    with tempfile.TemporaryDirectory() as work:
        wav = os.path.join(work, "decoded.wav")
        subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
        return audio_measure.read_wav(wav)


def colour(v):
    """0..1 -> dark blue, red, yellow, white."""
    v = max(0.0, min(1.0, v))
    return (int(255 * min(1.0, 2 * v)), int(255 * max(0.0, min(1.0, 2 * v - 0.6))),
            int(255 * max(0.0, 2.5 * v - 1.5) + 60 * (1 - v)))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    width = int(sys.argv[3]) if len(sys.argv) == 4 else 640
    rate, sig = load(sys.argv[1])
    hop = max(1, (len(sig) - SIZE) // width)
    blocks = [sig[i * hop:i * hop + SIZE] for i in range(width)]
    blocks = [b + [0.0] * (SIZE - len(b)) for b in blocks]
    spectra = audio_measure.power_spectra(blocks, SIZE)
    bin_hz = rate / SIZE
    rows = []   # per picture row (top first): the bins it covers
    for y in range(HEIGHT):
        f_hi = LOW * (HIGH / LOW) ** ((HEIGHT - y) / HEIGHT)
        f_lo = LOW * (HIGH / LOW) ** ((HEIGHT - y - 1) / HEIGHT)
        a = int(f_lo / bin_hz)
        rows.append(range(a, max(a + 1, int(f_hi / bin_hz))))
    cells = [[audio_measure.db(sum(s[k] for k in r) / len(r) + 1e-20) for r in rows] for s in spectra]
    top = max(max(c) for c in cells)
    img = imgio.Image(width, HEIGHT + STRIP, 3)
    marks = {int(HEIGHT * (1 - math.log(f / LOW) / math.log(HIGH / LOW))) for f in (250, 2000, 6000)}
    for x, column in enumerate(cells):
        for y, level in enumerate(column):
            px = colour(1 + (level - top) / RANGE_DB)
            if y in marks and x % 4 < 2:
                px = (90, 200, 90)
            img.put(x, y, px)
        block = blocks[x]
        rms = math.sqrt(sum(v * v for v in block) / SIZE)
        bar = int(STRIP * max(0.0, 1 + audio_measure.db(rms * rms + 1e-20) / 40))   # 40 dB
        for y in range(STRIP):
            img.put(x, HEIGHT + y, (200, 200, 200) if STRIP - y <= bar else (20, 20, 20))
    imgio.write_png(sys.argv[2], img)


if __name__ == "__main__":
    main()
