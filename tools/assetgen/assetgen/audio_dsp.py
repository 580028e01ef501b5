"""Signal building blocks on numpy arrays: mono float samples at RATE, full scale 1.0.

Everything is vectorised (no per-sample Python loops) so the whole sound set stays quick to make;
noise always comes from an explicitly seeded generator so every run writes the same files.
"""
import numpy as np

RATE = 44100  # the rate the desktop mixer opens; files at this rate decode to their exact length


def n_of(seconds):
    return max(0, int(round(seconds * RATE)))


def t_axis(n):
    return np.arange(n) / RATE


def hz(midi):
    return 440.0 * 2.0 ** ((np.asarray(midi, dtype=float) - 69.0) / 12.0)


def rng(seed):
    return np.random.default_rng(seed)


def phase(freq, n):
    """Running phase (radians) of a frequency given as a number or one value per sample."""
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    return 2 * np.pi * np.cumsum(f) / RATE


def glide(f0, f1, n, curve=1.0):
    """Exponential pitch glide from f0 to f1 over n samples; curve > 1 lingers near f0."""
    x = np.linspace(0.0, 1.0, n) ** curve if n else np.zeros(0)
    return f0 * (f1 / f0) ** x


def path(points, n):
    """Piecewise-linear contour through (fraction of n, value) points."""
    xs, ys = zip(*points)
    return np.interp(np.linspace(0.0, 1.0, n), xs, ys)


def osc(freq, n, shape="sine"):
    ph = phase(freq, n)
    if shape == "sine":
        return np.sin(ph)
    if shape == "tri":
        return 2 / np.pi * np.arcsin(np.sin(ph))
    if shape == "square":  # soft square: a few odd partials, no aliasing buzz
        return (np.sin(ph) + np.sin(3 * ph) / 3 + np.sin(5 * ph) / 5 + np.sin(7 * ph) / 7) * 0.9
    if shape == "saw":
        return sum(np.sin(k * ph) / k for k in range(1, 9)) * 0.6
    raise ValueError(shape)


def additive(freq, n, partials, vibrato=0.0, vib_rate=5.5, vib_delay=0.0):
    """partials: (frequency ratio, amplitude, decay time in s or 0 for none).
    vibrato is the depth in semitones; it fades in after vib_delay seconds."""
    t = t_axis(n)
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,)).copy()
    if vibrato:
        ramp = np.clip((t - vib_delay) / 0.25, 0, 1)
        f *= 2 ** (vibrato * ramp * np.sin(2 * np.pi * vib_rate * t) / 12)
    ph = phase(f, n)
    out = np.zeros(n)
    nyq = RATE / 2
    top = float(np.max(f)) if n else 0.0
    for ratio, amp, tau in partials:
        if ratio * top >= nyq * 0.95:
            continue
        part = amp * np.sin(ratio * ph)
        if tau:
            part *= np.exp(-t / tau)
        out += part
    return out


def harmonic_voice(f0, n, formants, tilt=1.0, max_hz=7000.0, breath=0.0, seed=0):
    """Source-filter voice by additive synthesis: harmonics of the f0 contour weighted by resonances.

    formants: list of (frequency contour or number, bandwidth, gain); every harmonic's amplitude follows
    the summed resonance curves at its own frequency, so vowels can glide (moo, meow, roar). Breath noise
    follows the loudness of the voiced sound."""
    f0 = np.broadcast_to(np.asarray(f0, dtype=float), (n,))
    ph = phase(f0, n)
    kmax = int(max_hz / max(float(np.min(f0)), 30.0))
    out = np.zeros(n)
    fs = [(np.broadcast_to(np.asarray(fc, dtype=float), (n,)), bw, g) for fc, bw, g in formants]
    for k in range(1, kmax + 1):
        fk = k * f0
        amp = np.zeros(n)
        for fc, bw, g in fs:
            amp += g / np.sqrt(1.0 + ((fk - fc) / (bw / 2)) ** 2)
        amp *= k ** -tilt * (fk < max_hz)
        out += amp * np.sin(k * ph)
    if breath and n:
        level = lowpass(np.abs(out), 30.0, order=1)
        out += breath * 2.0 * bandpass(noise(n, seed), 500, 5000) * np.maximum(level, 0)
    return out


def noise(n, seed):
    return rng(seed).uniform(-1.0, 1.0, n)


def fft_filter(x, gain_of_hz):
    """Filters x by a zero-phase response given as a function of frequency (FFT, padded)."""
    n = len(x)
    if n == 0:
        return x
    m = 1 << int(np.ceil(np.log2(n + 2048)))
    bins = np.fft.rfft(x, m)
    f = np.fft.rfftfreq(m, 1.0 / RATE)
    return np.fft.irfft(bins * gain_of_hz(f), m)[:n]


def lowpass(x, fc, order=2):
    return fft_filter(x, lambda f: 1.0 / np.sqrt(1.0 + (f / fc) ** (2 * order)))


def highpass(x, fc, order=2):
    return fft_filter(x, lambda f: 1.0 / np.sqrt(1.0 + (fc / np.maximum(f, 1e-3)) ** (2 * order)))


def bandpass(x, lo, hi, order=2):
    return fft_filter(x, lambda f: 1.0 / np.sqrt(1.0 + (f / hi) ** (2 * order))
                    / np.sqrt(1.0 + (lo / np.maximum(f, 1e-3)) ** (2 * order)))


def resonance(x, fc, q):
    """A single peak (band-pass of quality q) around fc."""
    return fft_filter(x, lambda f: 1.0 / (1.0 + (q * (f / fc - fc / np.maximum(f, 1e-3))) ** 2))


def swept_noise(n, f_from, f_to, width, seed):
    """Noise through a band that moves from f_from to f_to: sum of a few fixed bands cross-faded."""
    src = noise(n, seed)
    steps = 8
    out = np.zeros(n)
    pos = np.linspace(0.0, 1.0, n)
    for i in range(steps):
        c = i / (steps - 1)
        fc = f_from * (f_to / f_from) ** c
        w = np.clip(1.0 - np.abs(pos - c) * (steps - 1), 0, 1)
        out += w * bandpass(src, fc / width, fc * width)
    return out


def env_adsr(n, a=0.01, d=0.1, s=0.7, r=0.1):
    """Attack, decay, sustain level and release (taken from the end), in seconds."""
    e = np.full(n, float(s))
    na = min(n_of(a), n)
    nd = min(n_of(d), n - na)
    nr = min(n_of(r), n)
    e[:na] = np.linspace(0.0, 1.0, na, endpoint=False)
    e[na:na + nd] = np.linspace(1.0, s, nd, endpoint=False)
    if nr:
        e[n - nr:] *= np.linspace(1.0, 0.0, nr)
    return e


def env_perc(n, attack=0.003, tau=0.2):
    """Quick rise then exponential fall, ending at exactly zero."""
    t = t_axis(n)
    e = np.exp(-t / tau)
    na = min(n_of(attack), n)
    e[:na] *= np.linspace(0.0, 1.0, na, endpoint=False)
    return fade(e, 0.0, min(0.02, n / RATE / 2))


def fade(x, fin, fout):
    x = np.array(x, dtype=float)
    ni, no = min(n_of(fin), len(x)), min(n_of(fout), len(x))
    if ni:
        x[:ni] *= np.linspace(0.0, 1.0, ni) ** 2
    if no:
        x[len(x) - no:] *= np.linspace(1.0, 0.0, no) ** 2
    return x


def pluck(freq, n, brightness=0.5, damping=0.996, seed=1):
    """Plucked string: a delay line whose loss filter (two-point average) is merged with a linear
    fractional delay so the pitch is exact; computed one period-block at a time."""
    d = RATE / float(freq)
    p = max(2, int(d - 0.5))
    f = d - 0.5 - p
    c0, c1, c2 = 0.5 * (1.0 - f), 0.5, 0.5 * f
    exc = lowpass(noise(p + 2, seed), 1500 + 9000 * brightness, order=1)
    exc -= exc.mean()
    h = p + 2
    y = np.zeros(n + h)
    y[:h] = exc
    i = h
    while i < len(y):
        j = min(i + p, len(y))
        y[i:j] = damping * (c0 * y[i - p:j - p] + c1 * y[i - p - 1:j - p - 1] + c2 * y[i - p - 2:j - p - 2])
        i = j
    return y[h:]


def place(buf, x, at, gain=1.0):
    """Adds x into buf starting at `at` seconds; extends nothing beyond buf."""
    s = n_of(at)
    if s >= len(buf):
        return buf
    m = min(len(x), len(buf) - s)
    buf[s:s + m] += gain * x[:m]
    return buf


def layer(events, secs=0.0):
    """Sum of events (samples, start in s, gain) in a buffer long enough for all of them, at least secs."""
    out = np.zeros(max([n_of(secs)] + [n_of(at) + len(x) for x, at, _ in events]))
    for x, at, g in events:
        place(out, x, at, g)
    return out


def concat(*parts):
    return np.concatenate([np.asarray(p, dtype=float) for p in parts])


def silence(seconds):
    return np.zeros(n_of(seconds))


def fold(x, n):
    """Wraps everything past n samples back onto the start: a tail that rings over the loop point
    sounds at the start of the next pass, so the loop is continuous."""
    out = np.zeros(n)
    for s in range(0, len(x), n):
        seg = x[s:s + n]
        out[:len(seg)] += seg
    return out


def quiet_rotation(x, lead=0.0):
    """Rotates one cycle of a loop so it starts where the sound does: at the end of its longest pause
    (a ring or a sentence starts at once, its pause closes the cycle); without a pause, at a rising
    zero crossing inside its quietest stretch, where the encoder has least to disturb. `lead` keeps up
    to that many seconds of the pause before the sound."""
    n = len(x)
    w = n_of(0.005)
    if n < 8 * w:
        return x
    level = np.convolve(np.abs(np.concatenate([x[-w:], x, x[:w]])), np.ones(2 * w + 1) / (2 * w + 1), "valid")
    quiet = level < np.max(level) * 10 ** (-50 / 20)
    start = None
    if quiet.any() and not quiet.all():
        # longest circular run of quiet samples: unroll from a loud sample so no run wraps
        loud0 = int(np.argmax(~quiet))
        q = np.roll(quiet, -loud0)
        edges = np.diff(np.concatenate([[0], q.astype(np.int8), [0]]))
        begins, ends = np.nonzero(edges == 1)[0], np.nonzero(edges == -1)[0]
        if len(begins):
            k = int(np.argmax(ends - begins))
            run = int(ends[k] - begins[k])
            if run >= n_of(0.05):
                start = (loud0 + int(ends[k]) - max(w, min(n_of(lead), run - w))) % n
    if start is not None:
        return np.roll(x, -start)  # inside a pause: nothing there to click
    m = n_of(0.02)
    energy = np.convolve(np.concatenate([x, x[:m]]) ** 2, np.ones(m), "valid")[:n]
    y = np.roll(x, -int(np.argmin(energy)))
    cross = np.nonzero((y[:-1] <= 0) & (y[1:] > 0))[0]
    return np.roll(y, -int(cross[0] + 1)) if len(cross) else y


def saturate(x, drive):
    return np.tanh(drive * x) / np.tanh(drive)


def periodic_noise(n, seed, gain_of_hz):
    """Filtered noise that repeats seamlessly every n samples (the filter wraps around, not off)."""
    bins = np.fft.rfft(noise(n, seed))
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    return np.fft.irfft(bins * gain_of_hz(f), n)
