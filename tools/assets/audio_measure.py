"""Measurements of a mono loop of samples (floats, full scale 1.0), in plain
Python: integrated loudness, true peak, the share of energy in frequency bands
and a short-time spectrum for pictures.

The signal is treated as a loop, as the game plays it: filters start from the
state the loop's end leaves them in, and measuring windows that run past the
end go on at the beginning.

- Loudness follows ITU-R BS.1770: K-weighting (a high shelf of about +4 dB
  above 1.5 kHz and a high-pass near 38 Hz, both derived for the sample rate
  from their analogue prototypes), mean square over 400 ms blocks every 100 ms,
  an absolute gate at -70 LUFS and a relative gate 10 LU below the loudness of
  the blocks above it. Mono: one channel of weight 1.
- True peak: the largest magnitude of the signal upsampled four times with a
  windowed-sinc interpolator (12 taps a phase), in dBFS.
- Band shares: the fraction of the signal's power in each band, from the
  Hann-windowed power spectra of consecutive blocks.
"""

import cmath
import math
import struct
import wave


def read_wav(path):
    """(rate, samples) of a 16-bit WAV file; several channels are averaged."""
    with wave.open(path, "rb") as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        if width != 2:
            raise ValueError("%s: %d-byte samples, expected 2" % (path, width))
        raw = w.readframes(w.getnframes())
    values = struct.unpack("<%dh" % (len(raw) // 2), raw)
    if channels == 1:
        return rate, [v / 32768.0 for v in values]
    return rate, [sum(values[i:i + channels]) / (32768.0 * channels)
                  for i in range(0, len(values), channels)]


def db(value):
    return 10 * math.log10(value) if value > 0 else float("-inf")


# ------------------------------------------------------------------ loudness

def k_weighting(rate):
    """The two biquads (b0, b1, b2, a1, a2) of the K-weighting at `rate`."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    highpass = (1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return shelf, highpass


def biquad_loop(sig, coeffs, warm):
    """Direct form I over `sig`, having first run over its last `warm` samples."""
    b0, b1, b2, a1, a2 = coeffs
    x1 = x2 = y1 = y2 = 0.0
    out = []
    append = out.append
    for part, keep in ((sig[len(sig) - warm:], False), (sig, True)):
        for x in part:
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            if keep:
                append(y)
    return out


def loudness(sig, rate):
    """Integrated loudness in LUFS of the loop `sig`."""
    warm = min(len(sig), 2 * rate)
    shelf, highpass = k_weighting(rate)
    weighted = biquad_loop(biquad_loop(sig, shelf, warm), highpass, warm)
    step = rate // 10                       # 100 ms; four steps make a 400 ms block
    sums = [math.fsum(v * v for v in weighted[i:i + step]) for i in range(0, len(weighted), step)]
    steps = len(sums)
    if steps == 0:
        return float("-inf")
    blocks = []
    for i in range(steps):
        total = sums[i] + sums[(i + 1) % steps] + sums[(i + 2) % steps] + sums[(i + 3) % steps]
        blocks.append(total / (4 * step))
    above = [z for z in blocks if -0.691 + db(z) > -70.0]
    if not above:
        return float("-inf")
    relative = -0.691 + db(sum(above) / len(above)) - 10.0
    gated = [z for z in above if -0.691 + db(z) > relative]
    return -0.691 + db(sum(gated) / len(gated))


# ------------------------------------------------------------------ true peak

TAPS = 12          # interpolator taps per phase
OVERSAMPLE = 4


def _interpolator():
    """phases[p][k]: the weight of sample n + k - TAPS/2 + 1 for the point
    n + p / OVERSAMPLE, p = 1 .. OVERSAMPLE - 1 (Hann-windowed sinc)."""
    half = TAPS // 2
    phases = []
    for p in range(1, OVERSAMPLE):
        frac = p / OVERSAMPLE
        row = []
        for k in range(TAPS):
            t = k - half + 1 - frac               # distance from the point, in samples
            w = 0.5 + 0.5 * math.cos(math.pi * t / (half + 0.5))
            row.append(w * (math.sin(math.pi * t) / (math.pi * t) if t else 1.0))
        s = sum(row)
        phases.append([v / s for v in row])
    return phases


def true_peak(sig):
    """Largest magnitude of the four-times upsampled loop, in full-scale units.

    An interpolated point is at most sum|weights| times the largest sample
    among its taps, so only the stretches with a sample that large can hold a
    point above the peak found so far; only those are interpolated.
    """
    n = len(sig)
    if n == 0:
        return 0.0
    phases = _interpolator()
    gain = max(sum(abs(v) for v in row) for row in phases)
    peak = max(abs(v) for v in sig)
    limit = peak / gain
    half = TAPS // 2
    starts = set()
    for j, v in enumerate(sig):
        if v > limit or -v > limit:
            for m in range(j - half, j + half):
                starts.add(m % n)
    for m in sorted(starts):
        window = [sig[(m + k - half + 1) % n] for k in range(TAPS)]
        for row in phases:
            v = abs(sum(a * b for a, b in zip(row, window)))
            if v > peak:
                peak = v
    return peak


# ------------------------------------------------------------------ spectrum

_PLANS = {}


def _plan(n):
    """The bit-reversed order and the twiddle factors of an n-point transform."""
    if n not in _PLANS:
        levels = n.bit_length() - 1
        order = [int(format(i, "0%db" % levels)[::-1], 2) if levels else 0 for i in range(n)]
        twiddles = {}
        size = 2
        while size <= n:
            twiddles[size] = [cmath.exp(-2j * math.pi * k / size) for k in range(size // 2)]
            size *= 2
        _PLANS[n] = (order, twiddles)
    return _PLANS[n]


def fft(values):
    """Radix-2 FFT of a list of complex numbers whose length is a power of 2."""
    n = len(values)
    order, twiddles = _plan(n)
    out = [values[i] for i in order]
    size = 2
    while size <= n:
        half = size // 2
        tw = twiddles[size]
        for start in range(0, n, size):
            for k in range(half):
                a = out[start + k]
                b = out[start + k + half] * tw[k]
                out[start + k] = a + b
                out[start + k + half] = a - b
        size *= 2
    return out


def power_spectra(blocks, size):
    """Hann-windowed power spectra (bins 0 .. size/2) of real blocks of `size`
    samples, two blocks a transform (one as the real part, one imaginary)."""
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / size) for i in range(size)]
    spectra = []
    for i in range(0, len(blocks), 2):
        a = blocks[i]
        b = blocks[i + 1] if i + 1 < len(blocks) else [0.0] * size
        z = fft([complex(x * w, y * w) for x, y, w in zip(a, b, window)])
        pa, pb = [], []
        for k in range(size // 2 + 1):
            zk, zc = z[k], z[-k % size].conjugate()
            pa.append(abs(zk + zc) ** 2 / 4)
            pb.append(abs(zk - zc) ** 2 / 4)
        spectra.append(pa)
        if i + 1 < len(blocks):
            spectra.append(pb)
    return spectra


def band_shares(sig, rate, edges, size=4096):
    """Fractions of the power below edges[0], between neighbouring edges and
    above edges[-1] (DC left out), from consecutive blocks of the loop."""
    blocks = [sig[i:i + size] for i in range(0, len(sig) - size + 1, size)]
    totals = [0.0] * (len(edges) + 1)
    bin_hz = rate / size
    band_of = []
    for k in range(size // 2 + 1):
        f = k * bin_hz
        band_of.append(sum(1 for e in edges if f >= e))
    for spectrum in power_spectra(blocks, size):
        for k in range(1, len(spectrum)):
            totals[band_of[k]] += spectrum[k]
    whole = sum(totals) or 1.0
    return [t / whole for t in totals]
