#!/usr/bin/env python3
"""Composes, synthesizes and masters the game's music: a menu track and three
tracks for play, each a loop of a minute or more that joins its end to its
beginning without a click.

Every track is a score written below as data: sections of bars, each with its
chords and the parts that play in it (pad, bass, arpeggio, lead, bells,
drums), so the music changes as it goes (an intro, a theme, a second theme, a
break, the theme again). It is rendered into a circular buffer one loop long:
a note that rings past the end of the loop goes on at its beginning, and the
echo and the limiter run round the loop too, so the last sample leads into the
first exactly as any two neighbours do.

Mastering: each mix is brought to LOUDNESS (integrated, ITU-R BS.1770
K-weighted and gated) with a look-ahead peak limiter holding it under CEILING,
then compressed with oggenc (vorbis-tools). The tool decodes each OGG it wrote
(oggdec) and prints what the game will play: loop length, integrated loudness,
true peak (four times oversampled) and the share of the power in four bands.
If the decoded true peak is above TRUE_PEAK_MAX, the track is made again with
a lower ceiling. Noise uses fixed seeds: every run makes the same files.

Usage: make_music.py MUSIC_DIR [TRACK...]   (normally data/music; TRACK: menu,
                                             play1, play2, play3; default all)
       make_music.py --measure FILE.ogg...   (the figures of existing files)
"""

import math
import os
import random
import subprocess
import struct
import sys
import tempfile
import wave
from operator import add

import audio_measure

RATE = 44100
LOUDNESS = -16.0        # LUFS, integrated
CEILING = 0.79          # the limiter's sample-peak ceiling (about -2 dBFS)
TRUE_PEAK_MAX = -1.2    # dBFS, decoded; a little under -1 dBFS
QUALITY = "1"           # oggenc quality
BANDS = [250, 2000, 6000]
TABLE_SIZE = 4096
SINE = [math.sin(2 * math.pi * i / TABLE_SIZE) for i in range(TABLE_SIZE)]

NOTE_INDEX = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
              "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def midi(name):
    """'A4' -> 69."""
    return 12 * (int(name[-1]) + 1) + NOTE_INDEX[name[:-1]]


def hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def freq(name):
    return hz(midi(name))


def chord_midi(chord):
    """'Am' -> pitch classes of root, third, fifth (and a seventh for '7')."""
    seventh = chord.endswith("7")
    body = chord[:-1] if seventh else chord
    minor = body.endswith("m")
    root = NOTE_INDEX[body[:-1] if minor else body]
    tones = [root, root + (3 if minor else 4), root + 7]
    if seventh:
        tones.append(root + 10)
    return tones


class Loop:
    """A circular buffer of `beats` beats at `bpm`."""

    def __init__(self, bpm, beats):
        self.beat = RATE * 60.0 / bpm
        self.n = int(round(self.beat * beats))
        self.buf = [0.0] * self.n

    def at(self, beat):
        return int(round(beat * self.beat)) % self.n

    def add(self, start_beat, samples, gain=1.0):
        pos = self.at(start_beat)
        if gain != 1.0:
            samples = [v * gain for v in samples]
        n, buf, i, count = self.n, self.buf, 0, len(samples)
        while i < count:
            take = min(count - i, n - pos)
            buf[pos:pos + take] = map(add, buf[pos:pos + take], samples[i:i + take])
            i += take
            pos = 0


# ------------------------------------------------------------------ voices

_cache = {}


def cached(key, make):
    if key not in _cache:
        _cache[key] = make()
    return _cache[key]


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


def envelope(sig, attack, release):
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


def highpass(sig, cutoff):
    return [x - y for x, y in zip(sig, lowpass(sig, cutoff))]


def mix(*parts):
    """Sum of (gain, signal) pairs of equal length."""
    return [sum(g * s[i] for g, s in parts) for i in range(len(parts[0][1]))]


def pad_note(m, seconds, cutoff):
    def make():
        n = int(seconds * RATE)
        f = hz(m)
        sig = mix((0.4, osc(f, n, "saw", -0.004)), (0.4, osc(f, n, "saw", 0.005)),
                  (0.3, osc(f, n, "tri")), (0.1, osc(2 * f, n, "sine", 0.002)))
        return envelope(lowpass(lowpass(sig, cutoff), cutoff * 1.5), 0.3, 0.5)
    return cached(("pad", m, seconds, cutoff), make)


def bass_note(m, seconds):
    def make():
        n = int(seconds * RATE)
        f = hz(m)
        sig = mix((0.7, lowpass(lowpass(osc(f, n, "saw"), 900), 1400)), (0.5, osc(f, n, "sine")))
        return envelope(sig, 0.006, 0.05)
    return cached(("bass", m, seconds), make)


def pluck_note(m, seconds, shape):
    def make():
        n = int(seconds * RATE)
        return decay(lowpass(osc(hz(m), n, shape, vib=(5.0, 0.003)), 5000), max(0.08, seconds / 3))
    return cached(("pluck", m, seconds, shape), make)


def lead_note(m, seconds):
    def make():
        n = int(seconds * RATE)
        f = hz(m)
        sig = mix((0.5, osc(f, n, "saw", 0.0, (5.5, 0.004))), (0.5, osc(f, n, "square", 0.003, (5.5, 0.004))))
        return envelope(lowpass(sig, 6000), 0.015, min(0.12, seconds / 3))
    return cached(("lead", m, seconds), make)


def bell_note(m, seconds):
    """A struck bell: a sine phase-modulated at 3.5 times its pitch, the
    modulation dying faster than the tone."""
    def make():
        n = int(seconds * RATE)
        f = hz(m)
        out = [0.0] * n
        w, wm = 2 * math.pi * f / RATE, 2 * math.pi * 3.5 * f / RATE
        k_tone, k_mod = math.exp(-1 / (seconds * 0.35 * RATE)), math.exp(-1 / (0.12 * RATE))
        g, index = 1.0, 2.2
        for i in range(n):
            out[i] = g * math.sin(w * i + index * math.sin(wm * i))
            g *= k_tone
            index *= k_mod
        for i in range(min(n, 30)):
            out[i] *= i / 30
        return out
    return cached(("bell", m, seconds), make)


def kick():
    def make():
        n = int(0.32 * RATE)
        out = [0.0] * n
        ph = 0.0
        for i in range(n):
            t = i / RATE
            f = 48 + 120 * math.exp(-t * 30)
            ph = (ph + f * TABLE_SIZE / RATE) % TABLE_SIZE
            out[i] = SINE[int(ph)] * math.exp(-t * 10)
        click = highpass(decay([random.Random(5).uniform(-1, 1) for _ in range(400)], 0.002), 2000)
        for i, v in enumerate(click):
            out[i] += 0.5 * v
        return decay(out, 10.0)
    return cached(("kick",), make)


def noise(seed, seconds):
    rnd = random.Random(seed)
    return [rnd.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def hat(seed, length):
    return cached(("hat", seed, length),
                  lambda: decay(highpass(highpass(noise(seed, length), 7000), 7000), length / 4))


def shaker(seed):
    def make():
        sig = lowpass(highpass(noise(seed, 0.09), 4500), 9000)
        env = [min(1.0, i / (0.02 * RATE)) * math.exp(-i / (0.025 * RATE)) for i in range(len(sig))]
        return [a * b * 2.0 for a, b in zip(sig, env)]
    return cached(("shaker", seed), make)


def snare(seed):
    def make():
        n = int(0.25 * RATE)
        body = decay(osc(185, n, "tri"), 0.05)
        rattle = decay(highpass(lowpass(noise(seed, 0.25), 9000), 1200), 0.07)
        return [0.5 * a + 0.8 * b for a, b in zip(body, rattle)]
    return cached(("snare", seed), make)


def crash(seed):
    def make():
        sig = highpass(highpass(noise(seed, 1.8), 4000), 3000)
        return decay(sig, 0.5)
    return cached(("crash", seed), make)


def riser(seed, seconds):
    """Noise swelling in level and brightness up to its end."""
    def make():
        sig = noise(seed, seconds)
        n = len(sig)
        out, y = [0.0] * n, 0.0
        for i, v in enumerate(sig):
            p = i / n
            a = 1 - math.exp(-2 * math.pi * (500 + 9000 * p * p) / RATE)
            y += a * (v - y)
            out[i] = y * p * p
        return out
    return cached(("riser", seed, seconds), make)


# ------------------------------------------------------------------ effects

def echo(buf, delay, feedback):
    """A feedback echo round the loop: y[i] = x[i] + feedback * y[i - delay],
    run round twice so that the echoes of the loop's end sound at its start."""
    n = len(buf)
    out = list(buf)
    for _ in range(2):
        for pos in range(0, n, delay):
            take = min(delay, n - pos)
            src = (pos - delay) % n
            if src + take <= n:
                prev = out[src:src + take]
            else:
                prev = out[src:] + out[:src + take - n]
            out[pos:pos + take] = [x + feedback * p for x, p in zip(buf[pos:pos + take], prev)]
    return out


def limit(sig, ceiling, lookahead=0.002, release=0.12):
    """A look-ahead peak limiter round the loop: the gain reaches what each
    sample above `ceiling` needs by the time it sounds, having come down
    smoothly over `lookahead` seconds, and recovers with time constant
    `release`."""
    n = len(sig)
    span = max(1, int(lookahead * RATE))
    floor = [1.0] * n                   # the least gain needed within the next `span` samples
    for i, v in enumerate(sig):
        a = abs(v)
        if a > ceiling:
            need = ceiling / a
            for j in range(i - span + 1, i + 1):
                if floor[j % n] > need:
                    floor[j % n] = need
    if min(floor) == 1.0:
        return list(sig)
    # Moving average over the past `span` samples of `floor`, round the loop.
    smooth = [0.0] * n
    total = sum(floor[n - span + 1:]) if span > 1 else 0.0
    for i in range(n):
        total += floor[i]
        smooth[i] = total / span
        total -= floor[(i - span + 1) % n]
    k = math.exp(-1.0 / (release * RATE))
    gain = 1.0
    out = [0.0] * n
    for lap in range(2):
        for i in range(n):
            gain = 1.0 - (1.0 - gain) * k
            if smooth[i] < gain:
                gain = smooth[i]
            if lap:
                out[i] = sig[i] * gain
    return out


# ------------------------------------------------------------------ the score

def phrase(text, start=0.0):
    """'E5:2 C5 r:.5 A4:1.5' -> [(beat, note, beats)]: notes one after another,
    each lasting its ':beats' (the previous length when left out); r is a rest."""
    notes, t, length = [], start, 1.0
    for token in text.split():
        name, _, dur = token.partition(":")
        if dur:
            length = float(dur)
        if name != "r":
            notes.append((t, name, length))
        t += length
    return notes


DRUMS = {
    # name: {voice: beats within a bar}
    "full": {"kick": [0, 2, 2.5], "snare": [1, 3], "hat": [0.5, 1.5, 2.5, 3.5],
             "shaker": [0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 2.75, 3, 3.25, 3.5, 3.75]},
    "drive": {"kick": [0, 1, 2, 3], "snare": [1, 3], "hat": [0.5, 1.5, 2.5, 3.5],
              "shaker": [0.25, 0.75, 1.25, 1.75, 2.25, 2.75, 3.25, 3.75]},
    "half": {"kick": [0, 2.5], "snare": [2], "hat": [0, 1, 2, 3], "shaker": [0.5, 1.5, 2.5, 3.5]},
    "light": {"hat": [0.5, 1.5, 2.5, 3.5], "shaker": [0, 1, 2, 3]},
    "pulse": {"kick": [0], "shaker": [0.5, 1.5, 2.5, 3.5]},
}
FILL = [2, 2.5, 3, 3.25, 3.5, 3.75]     # snare hits in a section's last bar


class Section:
    def __init__(self, bars, chords, pad=0.0, bass=None, arp=None, lead=(), bells=(), drums=None,
                 bright=1.0, fill=False, crash=False, riser=False):
        self.bars, self.chords = bars, chords
        self.pad, self.bass, self.arp = pad, bass, arp
        self.lead, self.bells = list(lead), list(bells)
        self.drums, self.bright = drums, bright
        self.fill, self.crash, self.riser = fill, crash, riser


class Track:
    """Bars of 4 beats; `chords` of a section: one per `chord_bars` bars, cycled.
    bass: (beat offset, 'root'/'fifth'/'oct', beats) per bar; arp: a pattern of
    chord-tone indices, `arp_step` beats apart."""

    def __init__(self, bpm, seed, chord_bars=1, bass=(), arp_step=0.5, arp_shape="square",
                 levels=None, echo_beats=0.75):
        self.bpm, self.seed, self.chord_bars = bpm, seed, chord_bars
        self.bass_pattern, self.arp_step, self.arp_shape = list(bass), arp_step, arp_shape
        self.levels = dict(pad=0.12, bass=0.28, arp=0.15, lead=0.2, bells=0.16, kick=0.55,
                           snare=0.45, hat=0.42, shaker=0.32, crash=0.2, riser=0.25)
        self.levels.update(levels or {})
        self.echo_beats = echo_beats
        self.sections = []

    def section(self, *args, **kw):
        self.sections.append(Section(*args, **kw))
        return self

    def render(self):
        beats = 4 * sum(s.bars for s in self.sections)
        dry = Loop(self.bpm, beats)
        wet = Loop(self.bpm, beats)      # what goes through the echo
        sec = 60.0 / self.bpm
        lv = self.levels
        bar0 = 0
        for s in self.sections:
            start = 4 * bar0
            late = [n for n in s.lead + s.bells if n[0] >= 4 * s.bars]
            if late:
                raise ValueError("notes after their section's end: %s" % late)
            for bar in range(s.bars):
                chord = s.chords[(bar // self.chord_bars) % len(s.chords)]
                pcs = chord_midi(chord)
                root = 48 + pcs[0] if pcs[0] < 7 else 36 + pcs[0]   # C3 .. F#3 or G2 .. B2
                voicing = [root + (p - pcs[0]) for p in pcs] + [root + 12]
                at = start + 4 * bar
                if s.pad and bar % self.chord_bars == 0:
                    length = (4 * self.chord_bars + 0.5) * sec
                    for m in voicing[1:] + [voicing[1] + 12]:     # the bass has the root
                        dry.add(at, pad_note(m, length, 2400 * s.bright), lv["pad"] * s.pad)
                if s.bass:
                    for off, which, length in self.bass_pattern:
                        m = root - 12 + {"root": 0, "fifth": 7, "oct": 12}[which]
                        dry.add(at + off, bass_note(m, length * sec), lv["bass"] * s.bass)
                if s.arp:
                    pattern, level = s.arp
                    tones = [m + 12 for m in voicing] + [m + 24 for m in voicing]
                    t, i = 0.0, 0
                    while t < 4 - 1e-9:
                        m = tones[pattern[i % len(pattern)] % len(tones)]
                        accent = 1.0 if i % 4 == 0 else 0.75
                        wet.add(at + t, pluck_note(m, self.arp_step * sec * 1.6, self.arp_shape),
                                lv["arp"] * level * accent)
                        t += self.arp_step
                        i += 1
                if s.drums:
                    pattern = DRUMS[s.drums]
                    last = bar == s.bars - 1
                    for b in pattern.get("kick", []):
                        dry.add(at + b, kick(), lv["kick"])
                    snares = FILL if (last and s.fill) else pattern.get("snare", [])
                    for j, b in enumerate(snares):
                        dry.add(at + b, snare(self.seed + 9), lv["snare"] * (0.7 + 0.3 * (j % 2)))
                    for j, b in enumerate(pattern.get("hat", [])):
                        dry.add(at + b, hat(self.seed + j % 4, 0.05 if j % 4 else 0.12), lv["hat"])
                    for j, b in enumerate(pattern.get("shaker", [])):
                        dry.add(at + b, shaker(self.seed + 20 + j % 3), lv["shaker"] * (1.0 if j % 2 else 0.7))
            for b, name, length in s.lead:
                wet.add(start + b, lead_note(midi(name), length * sec), lv["lead"])
            for b, name, length in s.bells:
                wet.add(start + b, bell_note(midi(name), max(1.5, length * sec)), lv["bells"])
            if s.crash:
                dry.add(start, crash(self.seed + 30), lv["crash"])
            if s.riser:
                end = 4 * (bar0 + s.bars)
                dry.add(end - 4, riser(self.seed + 40, 4 * sec), lv["riser"])
            bar0 += s.bars
        delay = int(round(self.echo_beats * dry.beat))
        echoed = echo(wet.buf, delay, 0.32)
        return [a + b for a, b in zip(dry.buf, echoed)]


def menu_track():
    t = Track(84, 11, chord_bars=2, bass=[(0, "root", 2.5), (2.5, "fifth", 1.5)],
              arp_step=0.5, arp_shape="tri", levels=dict(pad=0.14, lead=0.13, bass=0.36))
    a = ["Am", "F", "C", "G"]
    b = ["Dm", "Am", "F", "E"]
    theme = phrase("E5:2 C5 A4:3 r:1 F4:2 A4 C5:4 E5:2 G5 E5:3 r:1 D5:2 B4 G4:4")
    answer = phrase("F5:1.5 E5:.5 D5:2 A4:4 C5:1.5 D5:.5 E5:2 C5:4 "
                    "A4:1.5 B4:.5 C5:2 F5:4 E5:2 D5 B4 G#4")
    t.section(8, a, pad=1.0, bass=1.0, lead=theme, bright=0.8, riser=False)
    t.section(8, b, pad=1.0, bass=1.0, arp=([0, 2, 1, 3, 2, 4, 3, 2], 0.8), lead=answer,
              bells=phrase("A5:4 r:12 F5:4 r:12"), drums="pulse", crash=True, bright=1.2, riser=True)
    t.section(8, a, pad=0.9, bass=1.0, arp=([0, 1, 2, 4, 3, 2, 1, 2], 1.0),
              lead=[(b_, n[:-1] + str(int(n[-1]) + 1) if n[-1] < "5" else n, l) for b_, n, l in theme],
              bells=phrase("E6:8 C6:8 G5:8 B5:8"), drums="light", crash=True, bright=1.3)
    return t


def play_track_1():
    t = Track(120, 21, bass=[(0, "root", 0.9), (1, "root", 0.45), (1.5, "oct", 0.45),
                             (2, "fifth", 0.9), (3, "root", 0.45), (3.5, "oct", 0.45)])
    a = ["Em", "C", "D", "Bm"]
    b = ["C", "G", "D", "Em"]
    theme = phrase("B4:1 E5 G5:1.5 F#5:.5 E5:1 D5:2 B4 r:1 C5:.5 D5 E5:1 G5 A5:2 F#5:1.5 D5:.5 "
                   "B4:1 E5 G5:1.5 A5:.5 B5:1 A5:2 G5:1 r:1 F#5:.5 G5 F#5:1 D5 B4:3 r:1")
    second = phrase("G5:1.5 E5:.5 C5:2 B4:1 D5 G5:2 A5:1.5 F#5:.5 D5:2 E5:1 F#5 G5:2 "
                    "E5:1.5 G5:.5 C6:2 B5:1 A5 G5:2 F#5:1 E5 D5 A5 B5:4")
    t.section(4, a, pad=0.8, arp=([0, 1, 2, 1], 0.6), drums="light", bright=0.6, riser=True)
    t.section(8, a, pad=1.0, bass=1.0, arp=([0, 1, 2, 1], 1.0), lead=theme, drums="full",
              crash=True, fill=True)
    t.section(8, b, pad=1.0, bass=1.0, arp=([0, 2, 4, 2, 1, 3, 5, 3], 0.9), lead=second,
              bells=phrase("C6:4 B5 A5 G5") + phrase("E6:4 D6 A5 B5", 16), drums="drive", crash=True,
              bright=1.3)
    t.section(4, ["Am", "C", "D", "B7"], pad=1.0, bells=phrase("A5:2 E6 C6:2 G5 D6:2 A5 F#5:2 D#6"),
              drums="pulse", bright=0.8, riser=True)
    t.section(8, a, pad=1.0, bass=1.0, arp=([0, 1, 2, 4, 3, 2, 1, 2], 1.0),
              lead=theme, bells=phrase("B5:8 G5 A5 F#5"), drums="full", crash=True, fill=True,
              bright=1.4)
    return t


def play_track_2():
    t = Track(132, 31, bass=[(0, "root", 0.45), (0.5, "root", 0.45), (1.5, "fifth", 0.45),
                             (2, "root", 0.9), (3, "oct", 0.45), (3.5, "fifth", 0.45)],
              arp_step=0.25, arp_shape="tri", echo_beats=0.5, levels=dict(bass=0.22, kick=0.5))
    a = ["Dm", "Bb", "C", "A"]
    b = ["Gm", "Bb", "F", "A"]
    theme = phrase("D5:.5 F5 A5:1 G5:.5 F5 E5 D5 F5:1.5 D5:.5 Bb4:2 G5:.5 E5 C5:1 E5:.5 G5 C6:1 "
                   "C#5:.5 E5 A5:2 r:1 D5:.5 F5 A5:1 Bb5:.5 A5 G5 F5 D5:1.5 F5:.5 Bb5:2 "
                   "C6:.5 Bb5 G5:1 E5:.5 G5 Bb5:1 A5:3 r:1")
    second = phrase("G5:2 Bb5 A5:1 G5 F5:2 F5:1 G5 A5:2 C#6:3 r:1 "
                    "D6:2 Bb5 A5:1 G5 F5:2 E5:1 F5 G5:2 A5:4")
    t.section(4, a, pad=0.7, arp=([0, 2, 1, 2, 0, 2, 1, 0], 0.8), drums="light", bright=0.5, riser=True)
    t.section(8, a, pad=1.0, bass=1.0, arp=([0, 2, 1, 2, 0, 2, 1, 0], 1.0), lead=theme, drums="drive",
              crash=True, fill=True)
    t.section(8, b, pad=1.0, bass=1.0, arp=([0, 3, 2, 5, 4, 2, 3, 1], 0.9), lead=second, drums="full", crash=True, bright=1.3)
    t.section(8, ["Bb", "C", "Dm", "Dm", "Bb", "C", "A", "A"], pad=1.0, bass=0.7,
              bells=phrase("D6:1 A5 F5 A5 E6 C6 G5 C6 F6 D6 A5 D6 F6 E6 D6 A5 "
                           "D6 Bb5 F5 Bb5 E6 C6 G5 C6 C#6 A5 E5 A5 E6:2 C#6"),
              drums="half", bright=0.9, riser=True)
    t.section(8, a, pad=1.0, bass=1.0, arp=([0, 2, 4, 2, 1, 3, 5, 3], 1.0), lead=theme, drums="drive",
              bells=phrase("A5:8 F5 G5 E5"), crash=True, fill=True, bright=1.4)
    return t


def play_track_3():
    t = Track(108, 41, bass=[(0, "root", 1.4), (1.5, "fifth", 0.4), (2, "root", 1.4), (3.5, "oct", 0.4)],
              arp_step=0.5, levels=dict(lead=0.18, bass=0.21, kick=0.5))
    a = ["G", "Em", "C", "D"]
    b = ["Am", "D", "G", "Em", "C", "D", "Bm", "E"]
    tune = phrase("G4:2 B4 D5 B4 E5 D5 B4 G4 E4 G4 C5 E5 D5 A4 F#4 A4")
    counter = phrase("C5:1 E5 A5:2 F#5:1 A5 D5:2 B4:1 D5 G5:2 E5:1 B4 G4:2 "
                     "E5:1 G5 C6:2 A5:1 F#5 D5:2 D5:1 F#5 B5:2 G#5:4")
    t.section(8, a, pad=0.9, bass=1.0, lead=tune, drums="half", bright=0.8)
    t.section(8, b, pad=1.0, bass=1.0, arp=([0, 1, 2, 3, 2, 1], 0.8), lead=counter,
              bells=phrase("A5:4 F#5 G5 E5 C6 A5 F#5 B5"), drums="full", crash=True, fill=True,
              bright=1.2)
    t.section(4, ["C", "D", "Em", "D"], pad=1.0, bells=phrase("E6:1 D6 B5 G5 F#6 E6 D6 A5 G6 E6 B5 G5 "
                                                            "F#6 D6 A5 F#5"),
              drums="pulse", bright=0.8, riser=True)
    t.section(8, a, pad=1.0, bass=1.0, arp=([0, 2, 1, 3], 1.0),
              lead=[(b_, n[:-1] + str(int(n[-1]) + 1), l) for b_, n, l in tune], drums="full",
              crash=True, fill=True, bright=1.3)
    return t


TRACKS = {"menu": menu_track, "play1": play_track_1, "play2": play_track_2, "play3": play_track_3}


# ------------------------------------------------------------------ mastering and files

def master(sig, ceiling):
    """The mix at LOUDNESS with its peaks held under `ceiling`: the limiter
    lowers the loudness a little, so the gain is found again a few times."""
    mean = math.fsum(sig) / len(sig)
    sig = [v - mean for v in sig]
    gain = 10 ** ((LOUDNESS - audio_measure.loudness(sig, RATE)) / 20)
    for _ in range(4):
        out = limit([v * gain for v in sig], ceiling)
        error = LOUDNESS - audio_measure.loudness(out, RATE)
        if abs(error) < 0.05:
            break
        gain *= 10 ** (error / 20)
    return out


def write_wav(path, sig):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(sig),
                                  *(max(-32767, min(32767, int(round(v * 32767)))) for v in sig)))


def encode(wav, ogg):
    # --serial fixes the stream's number, so the file is the same on every run.
    subprocess.run(["oggenc", "-Q", "-q", QUALITY, "--serial", "7", "-o", ogg, wav], check=True)


def figures(ogg, work):
    """Loop length, loudness, true peak and band shares of `ogg` as decoded."""
    wav = os.path.join(work, "decoded.wav")
    subprocess.run(["oggdec", "-Q", "-o", wav, ogg], check=True)
    rate, sig = audio_measure.read_wav(wav)
    os.remove(wav)
    return dict(seconds=len(sig) / rate, lufs=audio_measure.loudness(sig, rate),
                true_peak=20 * math.log10(audio_measure.true_peak(sig) or 1e-9),
                bands=audio_measure.band_shares(sig, rate, BANDS), size=os.path.getsize(ogg))


def report(name, f):
    bands = " ".join("%s %2.0f%%" % (label, 100 * share) for label, share in
                     zip(("<250", "250-2k", "2k-6k", ">6k"), f["bands"]))
    print("%-9s loop %5.1f s  %6.1f LUFS  true peak %5.1f dBFS  %s Hz  %4d KB"
          % (name, f["seconds"], f["lufs"], f["true_peak"], bands, f["size"] // 1024), flush=True)


def make(name, root, work):
    sig = TRACKS[name]().render()
    ogg = os.path.join(root, name + ".ogg")
    wav = os.path.join(work, name + ".wav")
    ceiling = CEILING
    for _ in range(4):
        write_wav(wav, master(sig, ceiling))
        encode(wav, ogg)
        f = figures(ogg, work)
        if f["true_peak"] <= TRUE_PEAK_MAX:
            break
        ceiling *= 10 ** ((TRUE_PEAK_MAX - f["true_peak"] - 0.1) / 20)
    else:
        sys.exit("%s: the true peak stays at %.2f dBFS" % (name, f["true_peak"]))
    _cache.clear()
    report(name + ".ogg", f)


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as work:
        if args[0] == "--measure":
            for ogg in args[1:]:
                report(os.path.basename(ogg), figures(ogg, work))
            return
        root, names = args[0], args[1:] or list(TRACKS)
        unknown = [n for n in names if n not in TRACKS]
        if unknown:
            sys.exit("make_music: no track %s (%s)" % (", ".join(unknown), ", ".join(TRACKS)))
        os.makedirs(root, exist_ok=True)
        for name in names:
            make(name, root, work)


if __name__ == "__main__":
    main()
