"""Small additive and plucked-string synthesiser on numpy arrays (mono float, RATE samples per second)."""
import numpy as np

RATE = 22050
A4 = 440.0
# C major degrees from C4, used for notes 1..9
SCALE = [-9, -7, -5, -4, -2, 0, 2, 3, 5]


def hz(semitones_from_a4):
    return A4 * 2 ** (semitones_from_a4 / 12)


def t_axis(dur):
    return np.arange(int(dur * RATE)) / RATE


def silence(dur):
    return np.zeros(int(dur * RATE))


def env(n, a=0.01, d=0.1, s=0.7, r=0.1):
    """ADSR envelope over n samples; times in seconds, release taken from the end."""
    e = np.full(n, s, dtype=float)
    na, nd, nr = int(a * RATE), int(d * RATE), int(r * RATE)
    na = min(na, n)
    e[:na] = np.linspace(0, 1, na, endpoint=False)
    nd = min(nd, n - na)
    e[na:na + nd] = np.linspace(1, s, nd, endpoint=False)
    nr = min(nr, n)
    if nr:
        e[n - nr:] *= np.linspace(1, 0, nr)
    return e


def decay(n, tau):
    return np.exp(-np.arange(n) / (tau * RATE))


def additive(freq, dur, partials, vibrato=0.0, vib_rate=5.5):
    t = t_axis(dur)
    phase_mod = vibrato * np.sin(2 * np.pi * vib_rate * t) / max(vib_rate, 1e-6)
    out = np.zeros_like(t)
    for mult, amp, tau in partials:
        p = 2 * np.pi * freq * mult * t + mult * phase_mod * freq * 2 * np.pi / 100
        part = amp * np.sin(p)
        if tau:
            part *= decay(len(t), tau)
        out += part
    return out


def noise(dur, seed):
    return np.random.default_rng(seed).uniform(-1, 1, int(dur * RATE))


def lowpass(x, cutoff):
    """One-pole low-pass filter."""
    a = np.exp(-2 * np.pi * cutoff / RATE)
    y = np.empty_like(x)
    acc = 0.0
    b = 1 - a
    for i, v in enumerate(x):
        acc = b * v + a * acc
        y[i] = acc
    return y


def lowpass_fast(x, cutoff):
    """Moving-average low-pass: cheap and good enough for noise shaping."""
    k = max(1, int(RATE / cutoff / 2))
    return np.convolve(x, np.ones(k) / k, mode="same")


def pluck(freq, dur, brightness=0.5, seed=1):
    """Karplus-Strong plucked string."""
    n = int(dur * RATE)
    period = max(2, int(RATE / freq))
    buf = np.random.default_rng(seed).uniform(-1, 1, period)
    buf = lowpass_fast(buf, 2000 + 6000 * brightness) if brightness < 1 else buf
    out = np.empty(n)
    damp = 0.996 if freq < 300 else 0.994
    idx = 0
    for i in range(n):
        v = buf[idx]
        out[i] = v
        nxt = buf[(idx + 1) % period]
        buf[idx] = damp * 0.5 * (v + nxt)
        idx = (idx + 1) % period
    return out


def sweep(f0, f1, dur, shape="sine"):
    t = t_axis(dur)
    f = f0 * (f1 / f0) ** (t / dur)
    ph = 2 * np.pi * np.cumsum(f) / RATE
    if shape == "square":
        return np.sign(np.sin(ph)) * 0.6
    if shape == "tri":
        return 2 / np.pi * np.arcsin(np.sin(ph))
    return np.sin(ph)


def fade(x, fin=0.01, fout=0.01):
    x = x.copy()
    a, b = int(fin * RATE), int(fout * RATE)
    if a:
        x[:a] *= np.linspace(0, 1, a)
    if b:
        x[-b:] *= np.linspace(1, 0, b)
    return x


def mix_at(base, x, at):
    """Adds x into base starting at `at` seconds, growing base when needed."""
    i = int(at * RATE)
    need = i + len(x)
    if need > len(base):
        base = np.concatenate([base, np.zeros(need - len(base))])
    base[i:i + len(x)] += x
    return base


def seq(notes, voice, gap=0.0):
    """notes: list of (semitones from A4 or None for a rest, beats); voice(freq, dur) -> samples.
    `gap` is the beat length in seconds."""
    out = np.zeros(1)
    t = 0.0
    for st, beats in notes:
        dur = beats * gap
        if st is not None:
            out = mix_at(out, voice(hz(st), dur), t)
        t += dur
    return mix_at(out, np.zeros(1), t)
