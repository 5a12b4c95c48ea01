#!/usr/bin/env python3
"""Synthesizes the game's fifteen sound cues as WAV files.

Every cue is a few oscillators, envelopes, noise and echoes, computed sample by
sample: 44.1 kHz, 16-bit PCM, mono, peak-normalized well below full scale
(two cues may sound at once, over the music) with short fades at both ends
so nothing clicks or clips.  The random noise uses fixed
seeds, so the files are the same on every run.

Usage: make_sounds.py SOUNDS_DIR      (normally data/sounds)
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 44100
PEAK = 0.36  # two cues together and the music at full volume stay under full scale
TAU = 2 * math.pi


# ---------------------------------------------------------------- building blocks

def n_samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * n_samples(seconds)


def mix_into(dst, src, at=0.0, gain=1.0):
    start = n_samples(at)
    need = start + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def sweep(f0, f1, seconds, shape="sine", curve=1.0, vibrato=(0.0, 0.0), phase=0.0):
    """Oscillator whose frequency moves from f0 to f1 (exponentially when curve
    is 1, with an eased shape otherwise); vibrato = (rate Hz, depth ratio)."""
    out = []
    n = n_samples(seconds)
    ph = phase
    for i in range(n):
        x = i / max(n - 1, 1)
        x = x ** curve
        f = f0 * (f1 / f0) ** x
        if vibrato[1]:
            f *= 1.0 + vibrato[1] * math.sin(TAU * vibrato[0] * i / RATE)
        ph += f / RATE
        p = ph % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "saw":
            v = 2.0 * p - 1.0
        elif shape == "tri":
            v = 4.0 * abs(p - 0.5) - 1.0
        else:
            raise ValueError(shape)
        out.append(v)
    return out


def tone(freq, seconds, shape="sine"):
    return sweep(freq, freq, seconds, shape)


def env_decay(sig, attack, tau):
    """Quick linear attack, then exponential decay with time constant tau."""
    a = max(n_samples(attack), 1)
    out = []
    for i, v in enumerate(sig):
        t = i / RATE
        g = i / a if i < a else math.exp(-(t - attack) / tau)
        out.append(v * g)
    return out


def env_adsr(sig, attack, decay, sustain, release):
    n = len(sig)
    a, d, r = n_samples(attack), n_samples(decay), n_samples(release)
    out = []
    for i, v in enumerate(sig):
        if i < a:
            g = i / max(a, 1)
        elif i < a + d:
            g = 1.0 - (1.0 - sustain) * (i - a) / max(d, 1)
        else:
            g = sustain
        if i > n - r:
            g *= max(0.0, (n - i) / max(r, 1))
        out.append(v * g)
    return out


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(n_samples(seconds))]


def lowpass(sig, cutoff):
    """One-pole low-pass; cutoff may be a number or a function of the time in seconds."""
    out = []
    y = 0.0
    for i, v in enumerate(sig):
        fc = cutoff(i / RATE) if callable(cutoff) else cutoff
        k = 1.0 - math.exp(-TAU * fc / RATE)
        y += k * (v - y)
        out.append(y)
    return out


def highpass(sig, cutoff):
    low = lowpass(sig, cutoff)
    return [a - b for a, b in zip(sig, low)]


def echo(sig, delay, feedback, repeats, tail=0.0):
    out = list(sig) + [0.0] * n_samples(delay * repeats + tail)
    g = 1.0
    for r in range(1, repeats + 1):
        g *= feedback
        mix_into(out, sig, delay * r, g)
    return out


def bell(freq, seconds, brightness=1.0, decay=0.5):
    """Struck bell: inharmonic partials, the higher ones dying faster."""
    partials = [(1.0, 1.0, 1.0), (2.0, 0.55, 0.7), (2.76, 0.4 * brightness, 0.5),
                (5.40, 0.22 * brightness, 0.3), (8.93, 0.12 * brightness, 0.18)]
    out = silence(seconds)
    for ratio, amp, life in partials:
        part = env_decay(tone(freq * ratio, seconds), 0.002, decay * life)
        mix_into(out, part, 0.0, amp)
    return fade_tail(out, 0.3)


def fade_tail(sig, share):
    """Raised-cosine fade over the last `share` of the signal, so a cut-off note ends softly."""
    n = len(sig)
    m = max(1, int(n * share))
    out = list(sig)
    for i in range(m):
        out[n - m + i] *= 0.5 + 0.5 * math.cos(math.pi * (i + 1) / m)
    return out


def pluck(freq, seconds, seed, damping=0.996):
    """Plucked string (Karplus-Strong)."""
    rng = random.Random(seed)
    period = max(2, int(RATE / freq))
    buf = [rng.uniform(-1, 1) for _ in range(period)]
    out = []
    for i in range(n_samples(seconds)):
        j = i % period
        nxt = buf[(i + 1) % period]
        v = buf[j]
        buf[j] = damping * 0.5 * (v + nxt)
        out.append(v)
    return out


def note(name):
    """Frequency of a note like 'C5', 'F#4', 'Bb3' (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        n += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        n -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((n + 12 * (octave - 4)) / 12.0)


def finish(sig, fade_in=0.003, fade_out=0.02):
    """Removes DC, fades the ends and scales the peak to PEAK."""
    if not sig:
        return sig
    mean = sum(sig) / len(sig)
    sig = [v - mean for v in sig]
    fi, fo = n_samples(fade_in), n_samples(fade_out)
    n = len(sig)
    for i in range(min(fi, n)):
        sig[i] *= i / fi
    for i in range(min(fo, n)):
        sig[n - 1 - i] *= i / fo
    peak = max(abs(v) for v in sig) or 1.0
    return [v * PEAK / peak for v in sig]


def write_wav(path, sig):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in sig)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


# ---------------------------------------------------------------- the cues

def startup_chime():
    """Bright two-bell chime with a fading echo: the program is ready."""
    out = silence(1.4)
    mix_into(out, bell(note("E6"), 1.2, 1.0, 0.6), 0.0, 0.8)
    mix_into(out, bell(note("B6"), 1.1, 0.9, 0.55), 0.11, 0.7)
    out = echo(out, 0.19, 0.42, 3)
    return fade_tail(out[:n_samples(1.45)], 0.15)


def crash_zap():
    """Electric zap: buzzy saw diving in pitch plus a crackle of noise."""
    n = 0.42
    zap = sweep(1400, 70, n, "saw", curve=0.55)
    sq = sweep(700, 45, n, "square", curve=0.55)
    body = [0.6 * a + 0.4 * b for a, b in zip(zap, sq)]
    body = [math.tanh(2.5 * v) for v in body]
    body = env_decay(body, 0.002, 0.16)
    crackle = env_decay(highpass(noise(n, 7), 1500), 0.001, 0.05)
    return [a + 0.5 * b for a, b in zip(body, crackle)]


def game_over():
    """Falling, buzzing three-step lament."""
    out = silence(1.5)
    steps = [(note("G4"), note("F#4"), 0.0), (note("E4"), note("D#4"), 0.36), (note("C4"), note("G2"), 0.72)]
    for i, (f0, f1, at) in enumerate(steps):
        length = 0.34 if i < 2 else 0.75
        s = sweep(f0, f1, length, "square", curve=1.6 if i == 2 else 1.0, vibrato=(28.0, 0.012))
        s = lowpass(s, 2400)
        # the wing buzz: fast amplitude flutter
        s = [v * (0.75 + 0.25 * math.sin(TAU * 31.0 * k / RATE)) for k, v in enumerate(s)]
        s = env_adsr(s, 0.01, 0.08, 0.7, 0.12 if i < 2 else 0.45)
        mix_into(out, s, at, 0.7)
    return out


def menu_open():
    """Metallic upward 'zing'."""
    n = 0.26
    carrier = []
    ph = 0.0
    mod = sweep(900, 3400, n, "sine", curve=0.7)
    for i in range(len(mod)):
        x = i / len(mod)
        freq = 520 * (1900 / 520) ** (x ** 0.7)
        ph += freq / RATE
        carrier.append(math.sin(TAU * ph + 1.8 * (1 - x) * mod[i]))
    return env_decay(carrier, 0.004, 0.11)


def menu_close():
    """Short wooden pluck."""
    s = pluck(note("A5"), 0.14, 11, 0.985)
    s = lowpass(s, 5000)
    return env_decay(s, 0.001, 0.05)


def select_blip():
    """Tiny blip for moving the menu selection."""
    s = sweep(1650, 1250, 0.1, "tri", curve=0.5)
    return env_decay(s, 0.002, 0.028)


def eat_item():
    """Bubbly 'bloop' with a little crunch at the start."""
    body = sweep(260, 900, 0.2, "sine", curve=0.6)
    body = env_adsr(body, 0.004, 0.06, 0.6, 0.08)
    crunch = env_decay(lowpass(noise(0.2, 21), 3500), 0.0005, 0.018)
    return [a + 0.55 * b for a, b in zip(body, crunch)]


def special_arrives():
    """Two glassy dinks."""
    out = silence(0.42)
    mix_into(out, bell(note("C7"), 0.22, 0.6, 0.18), 0.0, 0.7)
    mix_into(out, bell(note("G7"), 0.26, 0.6, 0.2), 0.13, 0.6)
    return out


def special_eaten():
    """Sparkling run of bells up a major chord."""
    out = silence(0.95)
    for i, nm in enumerate(["C6", "E6", "G6", "C7", "E7"]):
        mix_into(out, bell(note(nm), 0.6, 1.1, 0.3), 0.06 * i, 0.55)
    sparkle = env_decay(highpass(noise(0.95, 31), 6000), 0.2, 0.2)
    sparkle = [v * (0.5 + 0.5 * math.sin(TAU * 17 * i / RATE)) for i, v in enumerate(sparkle)]
    mix_into(out, sparkle, 0.0, 0.12)
    return out


def wrap_sweep():
    """Whoosh through a sweeping filter, up and back down."""
    n = 0.55
    src = [0.6 * a + 0.4 * b for a, b in zip(noise(n, 41), sweep(180, 260, n, "saw"))]

    def cutoff(t):
        x = t / n
        return 250 + 4200 * math.sin(math.pi * x) ** 2

    s = lowpass(lowpass(src, cutoff), cutoff)
    return env_adsr(s, 0.05, 0.1, 0.9, 0.2)


def congrats():
    """Cheerful little fanfare: a rising major arpeggio and a final chord."""
    out = silence(1.3)
    seq = [("C5", 0.0), ("E5", 0.12), ("G5", 0.24)]
    for nm, at in seq:
        s = env_adsr(sweep(note(nm), note(nm), 0.16, "tri"), 0.005, 0.05, 0.7, 0.05)
        mix_into(out, s, at, 0.5)
    for nm in ["C6", "E6", "G6"]:
        s = env_adsr(sweep(note(nm), note(nm), 0.9, "tri", vibrato=(5.5, 0.004)), 0.01, 0.2, 0.55, 0.45)
        mix_into(out, s, 0.38, 0.35)
    mix_into(out, bell(note("C7"), 0.8, 0.8, 0.4), 0.38, 0.3)
    return out


def new_best():
    """Triumphant rising call that swells and howls down at the end."""
    out = silence(1.5)
    # the howl: a gliding voice with vibrato and a touch of breath
    n = 1.45
    glide = []
    ph = 0.0
    for i in range(n_samples(n)):
        x = i / n_samples(n)
        if x < 0.35:
            f = 330 * (660 / 330) ** (x / 0.35)
        elif x < 0.75:
            f = 660 * (1 + 0.02 * math.sin(TAU * 5.5 * i / RATE))
        else:
            f = 660 * (470 / 660) ** ((x - 0.75) / 0.25)
        ph += f / RATE
        v = math.sin(TAU * ph) + 0.35 * math.sin(2 * TAU * ph) + 0.15 * math.sin(3 * TAU * ph)
        glide.append(v)
    glide = env_adsr(glide, 0.12, 0.2, 0.8, 0.3)
    breath = env_adsr(lowpass(highpass(noise(n, 51), 900), 3000), 0.1, 0.2, 0.5, 0.3)
    mix_into(out, glide, 0.0, 0.55)
    mix_into(out, breath, 0.0, 0.08)
    # bright fanfare underneath
    for nm, at in [("G4", 0.0), ("C5", 0.15), ("E5", 0.3), ("G5", 0.45)]:
        s = env_adsr(sweep(note(nm), note(nm), 0.9 - at * 0.5, "saw"), 0.01, 0.1, 0.6, 0.3)
        mix_into(out, lowpass(s, 3000), at, 0.18)
    return fade_tail(out[:n_samples(1.5)], 0.1)


def announce():
    """Public-address style two-tone chime: the level is done."""
    out = silence(1.3)
    mix_into(out, bell(note("E5"), 1.0, 0.5, 0.7), 0.0, 0.7)
    mix_into(out, bell(note("C5"), 0.88, 0.5, 0.7), 0.42, 0.8)
    return out


def smoothie():
    """Warm, smooth chord that slides up and blooms: every stage is done."""
    out = silence(1.5)
    chord = ["F4", "A4", "C5", "E5"]
    for i, nm in enumerate(chord):
        f = note(nm)
        s = sweep(f * 0.94, f, 1.4, "tri", curve=0.3, vibrato=(4.5 + 0.3 * i, 0.005))
        s = env_adsr(s, 0.25 + 0.05 * i, 0.3, 0.75, 0.5)
        mix_into(out, s, 0.05 * i, 0.3)
    for i, nm in enumerate(["F5", "A5", "C6", "E6", "F6"]):
        mix_into(out, bell(note(nm), 0.7, 0.7, 0.3), 0.45 + 0.07 * i, 0.18)
    return fade_tail(out[:n_samples(1.5)], 0.15)


def nightmare_beam():
    """Eerie beam: a wobbling detuned drone with a ring-modulated shimmer rising out of it."""
    n = 1.45
    a = sweep(55, 52, n, "saw", vibrato=(0.7, 0.03))
    b = sweep(55.8, 53, n, "saw", vibrato=(0.9, 0.03))
    drone = lowpass([x + y for x, y in zip(a, b)], lambda t: 300 + 900 * t / n)
    rise = sweep(400, 1600, n, "sine", curve=1.4, vibrato=(6.0, 0.02))
    ring = [x * math.sin(TAU * 287 * i / RATE) for i, x in enumerate(rise)]
    out = [0.55 * d + 0.3 * r for d, r in zip(drone, ring)]
    out = env_adsr(out, 0.3, 0.3, 0.9, 0.45)
    return fade_tail(echo(out, 0.23, 0.35, 2)[:n_samples(1.5)], 0.1)


CUES = [
    ("chimes/ECHOBEL2.WAV", startup_chime),
    ("high_tech/ZOT.WAV", crash_zap),
    ("high_tech/INSECT.WAV", game_over),
    ("beeps/ZINC.WAV", menu_open),
    ("beeps/PLICK.WAV", menu_close),
    ("beeps/DEEK.WAV", select_blip),
    ("beeps/BLOOP.WAV", eat_item),
    ("beeps/DINKDINK.WAV", special_arrives),
    ("chimes/DIAMOND.WAV", special_eaten),
    ("high_tech/WAVESWP.WAV", wrap_sweep),
    ("chimes/CONGRATS.WAV", congrats),
    ("high_tech/ELWOLF.WAV", new_best),
    ("potluck/ANNOUNCE.WAV", announce),
    ("potluck/SMOOTHIE.WAV", smoothie),
    ("spooky/BEAM.WAV", nightmare_beam),
]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    for rel, make in CUES:
        write_wav(os.path.join(root, rel), finish(make()))


if __name__ == "__main__":
    main()
