#!/usr/bin/env python3
"""Composes and synthesizes the game's music: a menu track and three tracks
for play, each a loop that joins its end to its beginning without a click.

Every track is a short score (chords, a bass line, an arpeggio or melody and
drums) written below as data, rendered sample by sample into a circular
buffer: a note that rings past the end of the loop goes on at its beginning,
so the last sample leads into the first exactly as any two neighbours do.
The mix peaks at PEAK (well under full scale, so that cues on top of it never
clip), is written as a WAV file and compressed with oggenc (vorbis-tools).
Noise uses fixed seeds: every run makes the same sound.

Usage: make_music.py MUSIC_DIR      (normally data/music)
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
PEAK = 0.25          # of full scale
TABLE_SIZE = 4096
SINE = [math.sin(2 * math.pi * i / TABLE_SIZE) for i in range(TABLE_SIZE)]

NOTE_INDEX = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
              "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def freq(name):
    """'A4' -> 440 Hz; 'Eb3' etc."""
    pitch, octave = name[:-1], int(name[-1])
    midi = 12 * (octave + 1) + NOTE_INDEX[pitch]
    return 440.0 * 2 ** ((midi - 69) / 12)


class Loop:
    """A circular buffer of `beats` beats at `bpm`."""

    def __init__(self, bpm, beats):
        self.beat = RATE * 60.0 / bpm
        self.n = int(round(self.beat * beats))
        self.buf = [0.0] * self.n

    def at(self, beat):
        return int(round(beat * self.beat)) % self.n

    def add(self, start_beat, samples, gain=1.0):
        start = self.at(start_beat)
        n, buf = self.n, self.buf
        for i, v in enumerate(samples):
            buf[(start + i) % n] += v * gain


# ------------------------------------------------------------------ voices

def osc(f, count, shape="sine", detune=0.0, vib=(0.0, 0.0)):
    out = [0.0] * count
    ph = 0.0
    step = f * (1 + detune) * TABLE_SIZE / RATE
    rate, depth = vib
    for i in range(count):
        s = step
        if depth:
            s *= 1 + depth * SINE[int(i * rate * TABLE_SIZE / RATE) % TABLE_SIZE]
        ph = (ph + s) % TABLE_SIZE
        if shape == "sine":
            out[i] = SINE[int(ph)]
        elif shape == "tri":
            p = ph / TABLE_SIZE
            out[i] = 4 * p - 1 if p < 0.5 else 3 - 4 * p
        elif shape == "saw":
            out[i] = 2 * ph / TABLE_SIZE - 1
        else:  # soft square: a few odd harmonics
            k = int(ph)
            out[i] = SINE[k] + SINE[(3 * k) % TABLE_SIZE] / 3 + SINE[(5 * k) % TABLE_SIZE] / 5
    return out


def envelope(sig, attack, release, sustain_end=None):
    """Linear attack, hold, then a linear release to zero at the end."""
    n = len(sig)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    for i in range(n):
        g = 1.0
        if i < a:
            g = i / a
        if i >= n - r:
            g *= (n - i) / r
        sig[i] *= g
    return sig


def decay(sig, tau):
    k = math.exp(-1.0 / (tau * RATE))
    g = 1.0
    for i in range(len(sig)):
        sig[i] *= g
        g *= k
    a = min(len(sig), 40)
    for i in range(a):
        sig[i] *= i / a
    return sig


def lowpass(sig, cutoff):
    a = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    y = 0.0
    out = [0.0] * len(sig)
    for i, v in enumerate(sig):
        y += a * (v - y)
        out[i] = y
    return out


def pad_note(f, seconds):
    n = int(seconds * RATE)
    a = osc(f, n, "sine", -0.003)
    b = osc(f, n, "tri", 0.004)
    c = osc(2 * f, n, "sine", 0.001)
    sig = [0.45 * x + 0.35 * y + 0.12 * z for x, y, z in zip(a, b, c)]
    return envelope(sig, 0.35, 0.6)


def bass_note(f, seconds):
    n = int(seconds * RATE)
    sig = lowpass(osc(f, n, "saw"), 420)
    return envelope(sig, 0.01, 0.08)


def pluck_note(f, seconds, shape="square"):
    n = int(seconds * RATE)
    return decay(lowpass(osc(f, n, shape, vib=(5.0, 0.003)), 2600), seconds / 3)


def kick():
    n = int(0.32 * RATE)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = 45 + 110 * math.exp(-t * 28)
        ph = (ph + f * TABLE_SIZE / RATE) % TABLE_SIZE
        out[i] = SINE[int(ph)] * math.exp(-t * 9)
    return decay(out, 10.0)


def hat(seed, length=0.06):
    rnd = random.Random(seed)
    n = int(length * RATE)
    noise = [rnd.uniform(-1, 1) for _ in range(n)]
    lp = lowpass(noise, 6000)
    return decay([x - y for x, y in zip(noise, lp)], length / 4)


def snare(seed):
    rnd = random.Random(seed)
    n = int(0.2 * RATE)
    noise = lowpass([rnd.uniform(-1, 1) for _ in range(n)], 5000)
    tone = osc(190, n, "sine")
    return decay([0.7 * a + 0.4 * b for a, b in zip(noise, tone)], 0.05)


# ------------------------------------------------------------------ the scores

def chord_tones(chord):
    return [freq(n) for n in chord.split()]


def render(bpm, chords, beats_per_chord, bass, lead, lead_shape, lead_step, drums, seed):
    """chords: list of 'C3 E3 G3' strings; bass: per chord a list of (beat offset,
    note, length); lead: list of (beat, note, length) over the whole loop;
    drums: dict of name -> list of beats within one bar (4 beats)."""
    beats = len(chords) * beats_per_chord
    loop = Loop(bpm, beats)
    sec = 60.0 / bpm
    for k, chord in enumerate(chords):
        start = k * beats_per_chord
        for f in chord_tones(chord):
            loop.add(start, pad_note(f, (beats_per_chord + 0.6) * sec), 0.16)
        for off, note, length in bass[k % len(bass)]:
            root = chord_tones(chord)[0] / 2 if note == "root" else (
                chord_tones(chord)[2] / 2 if note == "fifth" else freq(note))
            loop.add(start + off, bass_note(root, length * sec), 0.32)
    for beat, note, length in lead:
        loop.add(beat, pluck_note(freq(note), length * sec * lead_step, lead_shape), 0.2)
    if drums:
        k_sig, h_sigs, s_sig = kick(), [hat(seed + i) for i in range(4)], snare(seed + 9)
        for bar in range(beats // 4):
            for b in drums.get("kick", []):
                loop.add(bar * 4 + b, k_sig, 0.55)
            for j, b in enumerate(drums.get("hat", [])):
                loop.add(bar * 4 + b, h_sigs[j % 4], 0.18)
            for b in drums.get("snare", []):
                loop.add(bar * 4 + b, s_sig, 0.3)
    return loop.buf


def arpeggio(chords, beats_per_chord, pattern, step, octave_up=True):
    """A note every `step` beats, walking `pattern` over each chord's tones."""
    notes = []
    for k, chord in enumerate(chords):
        names = chord.split()
        if octave_up:
            names = [n[:-1] + str(int(n[-1]) + 1) for n in names]
        t = 0.0
        i = 0
        while t < beats_per_chord - 1e-9:
            notes.append((k * beats_per_chord + t, names[pattern[i % len(pattern)] % len(names)], step))
            t += step
            i += 1
    return notes


def menu_track():
    chords = ["A2 C3 E3", "F2 A2 C3", "C3 E3 G3", "G2 B2 D3"] * 2
    melody = [(0, "E5", 2), (2, "C5", 2), (4, "A4", 3), (8, "F4", 2), (10, "A4", 2), (12, "C5", 4),
              (16, "E5", 2), (18, "G5", 2), (20, "E5", 3), (24, "D5", 2), (26, "B4", 2), (28, "G4", 4)]
    melody = melody + [(b + 32, n, l) for b, n, l in melody]
    bass = [[(0, "root", 3.5)]]
    return render(84, chords, 8, bass, melody, "sine", 1.0, {}, 11)


def play_track_1():
    chords = ["E2 G2 B2", "C3 E3 G3", "D3 F#3 A3", "B2 D3 F#3"] * 2
    bass = [[(0, "root", 0.9), (1, "root", 0.9), (2, "fifth", 0.9), (3, "root", 0.9)]]
    lead = arpeggio(chords, 4, [0, 1, 2, 1], 0.5)
    drums = {"kick": [0, 2], "hat": [0.5, 1.5, 2.5, 3.5], "snare": [1, 3]}
    return render(120, chords, 4, bass, lead, "square", 0.9, drums, 21)


def play_track_2():
    chords = ["D3 F3 A3", "Bb2 D3 F3", "C3 E3 G3", "A2 C#3 E3"] * 2
    bass = [[(0, "root", 0.45), (0.5, "root", 0.45), (1.5, "fifth", 0.45), (2, "root", 0.9), (3, "fifth", 0.9)]]
    lead = arpeggio(chords, 4, [0, 2, 1, 2, 0, 2, 1, 0], 0.25)
    drums = {"kick": [0, 1.5, 2], "hat": [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5], "snare": [1, 3]}
    return render(132, chords, 4, bass, lead, "tri", 0.8, drums, 31)


def play_track_3():
    chords = ["G2 B2 D3", "E2 G2 B2", "C3 E3 G3", "D3 F#3 A3"] * 2
    bass = [[(0, "root", 1.4), (1.5, "fifth", 0.4), (2, "root", 1.9)]]
    tune = ["G4", "B4", "D5", "B4", "E5", "D5", "B4", "G4", "E4", "G4", "C5", "E5", "D5", "A4", "F#4", "A4"]
    lead = [(i * 2.0, n, 1.5) for i, n in enumerate(tune)]
    drums = {"kick": [0, 2.5], "hat": [1, 3], "snare": [2]}
    return render(108, chords, 4, bass, lead, "square", 1.0, drums, 41)


TRACKS = [("menu.ogg", menu_track), ("play1.ogg", play_track_1), ("play2.ogg", play_track_2),
          ("play3.ogg", play_track_3)]


def finish(sig):
    mean = sum(sig) / len(sig)
    sig = [v - mean for v in sig]
    peak = max(abs(v) for v in sig) or 1.0
    return [v * PEAK / peak for v in sig]


def write_wav(path, sig):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(v * 32767))) for v in sig))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    os.makedirs(root, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for name, make in TRACKS:
            wav = os.path.join(work, name.replace(".ogg", ".wav"))
            write_wav(wav, finish(make()))
            # --serial fixes the stream's number, so the file is the same on every run.
            subprocess.run(["oggenc", "-Q", "-q", "2", "--serial", "7", "-o", os.path.join(root, name), wav],
                           check=True)
            print(name, os.path.getsize(os.path.join(root, name)), "bytes")


if __name__ == "__main__":
    main()
