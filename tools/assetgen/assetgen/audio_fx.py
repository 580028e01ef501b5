"""Short cartoon and interface sounds: blips, pops, whooshes, chimes, bells, boings and stomps.
Every function takes the seed first and returns samples."""
import numpy as np

from . import audio_dsp as d
from . import audio_instruments as ins


def blip(seed, f0=800.0, f1=None, secs=0.12, shape="sine", tau=0.05, attack=0.002):
    n = d.n_of(secs)
    f = d.glide(f0, f1 or f0, n)
    return d.osc(f, n, shape) * d.env_perc(n, attack, tau)


def click(seed, secs=0.03, lo=1500, hi=8000, tau=0.004):
    n = d.n_of(secs)
    return d.bandpass(d.noise(n, seed), lo, hi) * d.env_perc(n, 0.0003, tau)


def wood(seed, f=1000.0, secs=0.15):
    """A wooden tap: a short, slightly inharmonic knock."""
    n = d.n_of(secs)
    x = d.additive(f, n, [(1, 1.0, 0.03), (2.7, 0.4, 0.015), (5.1, 0.15, 0.008)])
    return x + 0.4 * click(seed, secs, 2000, 9000, 0.003)


def pop(seed, f0=300.0, f1=1200.0, secs=0.12):
    """Bubble pop: a quick upward chirp with a wet click."""
    n = d.n_of(secs)
    x = d.osc(d.glide(f0, f1, n, 0.6), n) * d.env_perc(n, 0.001, secs / 3)
    return x + 0.3 * click(seed, secs, 1000, 6000, 0.005)


def bloop(seed, f0=400.0, f1=900.0, secs=0.25, wobble=0.0):
    n = d.n_of(secs)
    f = d.glide(f0, f1, n, 0.7)
    if wobble:
        f = f * (1 + wobble * np.sin(2 * np.pi * 18 * d.t_axis(n)))
    return d.osc(f, n, "tri") * d.env_adsr(n, 0.005, 0.05, 0.7, secs * 0.5)


def whoosh(seed, f0=300.0, f1=3000.0, secs=0.5, width=1.6):
    n = d.n_of(secs)
    env = np.sin(np.linspace(0, np.pi, n)) ** 1.5
    return d.swept_noise(n, f0, f1, width, seed) * env


def burst(seed, secs=0.4, lo=200, hi=7000, tau=0.05, snap=1.0):
    """Balloon burst: a hard snap then a short rush of air."""
    n = d.n_of(secs)
    t = d.t_axis(n)
    air = d.bandpass(d.noise(n, seed), lo, hi) * np.exp(-t / tau)
    crack = d.highpass(d.noise(n, seed + 1), 1500) * d.env_perc(n, 0.0002, 0.003) * 2.0 * snap
    thump = np.sin(d.phase(d.glide(180, 60, n), n)) * np.exp(-t / 0.04) * 0.6
    return d.fade(air + crack + thump, 0.0, 0.05)


def confetti(seed, secs=0.5, count=14, f=3000):
    """A sprinkle of tiny high clicks after a pop."""
    n = d.n_of(secs)
    out = np.zeros(n)
    r = d.rng(seed)
    for i in range(count):
        at = float(r.uniform(0.0, secs * 0.8))
        out = d.place(out, blip(seed + i, f * r.uniform(0.8, 1.6), None, 0.04, "sine", 0.01) * r.uniform(0.2, 0.5), at)
    return out


def chime(seed, midis, step=0.1, secs=0.8, voice="xylophone", gain=1.0):
    """Notes one after another on a bar instrument (or any instrument voice)."""
    return d.layer([(ins.VOICES[voice](m, secs, seed=seed + i), i * step, gain) for i, m in enumerate(midis)])


def bell(seed, midi, secs=1.0):
    """A small round bell (inharmonic partials, long ring)."""
    n = d.n_of(secs)
    f = float(d.hz(midi))
    return d.additive(f, n, [(1, 1.0, 0.5), (2.0, 0.5, 0.35), (2.76, 0.4, 0.2), (5.4, 0.2, 0.08),
                             (8.9, 0.1, 0.04)]) * d.env_adsr(n, 0.001, 0.0, 1.0, 0.1)


def trill(seed, f_a, f_b, secs=0.8, rate=16.0):
    """Phone-like trill: two soft tones alternating quickly, swelling in and out."""
    n = d.n_of(secs)
    t = d.t_axis(n)
    sel = 0.5 + 0.5 * np.tanh(6 * np.sin(2 * np.pi * rate * t))
    x = sel * d.additive(f_a, n, [(1, 1, 0), (2, 0.3, 0), (3, 0.1, 0)]) + \
        (1 - sel) * d.additive(f_b, n, [(1, 1, 0), (2, 0.3, 0), (3, 0.1, 0)])
    return x * d.env_adsr(n, 0.02, 0.0, 1.0, 0.06)


def boing(seed, f=220.0, secs=0.5, depth=0.5):
    """Spring: a wobbling tone that springs up and settles."""
    n = d.n_of(secs)
    t = d.t_axis(n)
    fr = f * (1 + depth * np.exp(-t / 0.12) * np.sin(2 * np.pi * 12 * t)) * (1 + 0.4 * (1 - np.exp(-t / 0.05)))
    return d.osc(fr, n, "tri") * d.env_perc(n, 0.002, secs / 3)


def stomp(seed, f=60.0, secs=0.4):
    n = d.n_of(secs)
    t = d.t_axis(n)
    x = np.sin(d.phase(f * (1 + np.exp(-t / 0.02)), n)) * np.exp(-t / 0.12)
    return x + 0.4 * d.lowpass(d.noise(n, seed), 800) * np.exp(-t / 0.05)


def splash(seed, secs=0.7):
    n = d.n_of(secs)
    t = d.t_axis(n)
    water = d.bandpass(d.noise(n, seed), 400, 6000) * np.exp(-t / 0.2) * (1 - np.exp(-t / 0.01))
    return water + 0.5 * bubbles(seed + 1, secs, 6, 500, 1400)


def bubbles(seed, secs=1.0, count=8, lo=400, hi=1200):
    r = d.rng(seed)
    ev = []
    for i in range(count):
        f = float(r.uniform(lo, hi))
        ev.append((pop(seed + i, f, f * 2.2, float(r.uniform(0.05, 0.09))), float(r.uniform(0.0, max(0.0, secs - 0.1))),
                   float(r.uniform(0.3, 0.8))))
    return d.layer(ev, secs)


def flutter(seed, secs=0.6, rate=14.0):
    """Wings: puffs of air in quick succession."""
    n = d.n_of(secs)
    t = d.t_axis(n)
    puffs = np.maximum(0, np.sin(2 * np.pi * rate * t)) ** 3
    return d.bandpass(d.noise(n, seed), 300, 3000) * puffs * np.sin(np.linspace(0, np.pi, n))


def kiss(seed):
    n = d.n_of(0.2)
    smack = d.bandpass(d.noise(n, seed), 800, 5000) * d.env_perc(n, 0.001, 0.01)
    return smack + 0.6 * blip(seed, 1400, 2200, 0.2, "sine", 0.04)


def squeak(seed, f0=900.0, f1=1500.0, secs=0.25):
    n = d.n_of(secs)
    f = d.glide(f0, f1, n) * (1 + 0.03 * np.sin(2 * np.pi * 30 * d.t_axis(n)))
    return d.osc(f, n, "saw") * 0.6 * d.env_adsr(n, 0.01, 0.05, 0.8, 0.05)


def whistle(seed, f0=1200.0, f1=2400.0, f2=1100.0, secs=0.8):
    """Wolf-whistle shape: up, then a longer fall."""
    n = d.n_of(secs)
    f = d.path([(0, f0), (0.3, f1), (0.45, f1 * 0.9), (0.55, f1 * 0.95), (1, f2)], n)
    x = d.osc(f, n) + 0.1 * d.bandpass(d.noise(n, seed), 1500, 4000)
    return x * d.env_adsr(n, 0.03, 0.05, 0.9, 0.1)


def hum(seed, f=110.0, secs=2.0, tremolo=0.0):
    n = d.n_of(secs)
    t = d.t_axis(n)
    x = d.additive(f, n, [(1, 1.0, 0), (2, 0.4, 0), (3, 0.15, 0)])
    if tremolo:
        x *= 1 - 0.5 * (0.5 + 0.5 * np.sin(2 * np.pi * tremolo * t))
    return x * d.env_adsr(n, 0.2, 0.0, 1.0, 0.3)


def sparkle(seed, secs=0.8, count=10, lo=84, hi=100):
    """Glittering high bell notes, scattered."""
    r = d.rng(seed)
    ev = []
    for i in range(count):
        m = int(r.integers(lo, hi))
        ev.append((bell(seed + i, m, 0.3), i * (secs * 0.7) / count, float(r.uniform(0.2, 0.45))))
    return d.layer(ev, secs)


def arpeggio(seed, midis, step, secs, shape="square", tau=0.08, gain=1.0):
    """Chip-style notes: simple waves with short decays."""
    return d.layer([(blip(seed + i, float(d.hz(m)), None, secs, shape, tau), i * step, gain)
                    for i, m in enumerate(midis)])


def ringback(seed, cycle=3.0):
    """Ringing tone heard by the caller: two soft pulses and a pause."""
    n = d.n_of(cycle)
    out = np.zeros(n)
    for at in (0.0, 0.6):
        m = d.n_of(0.4)
        tone = d.additive(400.0, m, [(1, 1, 0)]) + d.additive(450.0, m, [(1, 1, 0)])
        out = d.place(out, tone * d.env_adsr(m, 0.03, 0.0, 1.0, 0.05) * 0.5, at)
    return out
