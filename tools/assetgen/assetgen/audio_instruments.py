"""One voice per instrument: voice(name, midi, seconds) -> samples. Each has its own recipe so a
child hears the difference: struck strings, plucked strings, blown pipes, reeds, brass, bowed strings,
wooden bars and drums."""
import numpy as np

from . import audio_dsp as d

# Midi number of the instrument's note 1 (always a C, in the instrument's own octave); the nine keys
# walk up the C major scale from there, in the key of the music screen's background loop.
BASE = {"drum": 0, "electric_guitar": 36, "harp": 60, "trumpet": 60, "saxophone": 60, "xylophone": 72,
        "guitar": 48, "keyboard": 60, "violin": 72, "flute": 72, "piano": 60}
MAJOR = [0, 2, 4, 5, 7, 9, 11, 12, 14]
# Natural length of a single key's note
NOTE_SECONDS = {"drum": 0.9, "electric_guitar": 1.6, "harp": 2.0, "trumpet": 0.9, "saxophone": 0.9,
                "xylophone": 1.2, "guitar": 1.8, "keyboard": 1.4, "violin": 1.0, "flute": 0.9, "piano": 2.0}


def key_midi(instrument, key):
    return BASE[instrument] + MAJOR[key - 1]


def piano(m, secs, seed=0):
    n = d.n_of(secs)
    f = float(d.hz(m))
    b = 0.0004  # string stiffness: upper partials run slightly sharp
    parts = [(k * np.sqrt(1 + b * k * k), 0.9 / k ** 1.1, 1.6 / (1 + 0.5 * k)) for k in range(1, 13)]
    x = d.additive(f, n, parts) + 0.6 * d.additive(f * 1.0007, n, parts[:4])  # two strings beat gently
    ham = d.lowpass(d.noise(n, seed), 3000) * d.env_perc(n, 0.001, 0.015) * 0.3
    return (x + ham) * d.env_adsr(n, 0.002, 0.05, 1.0, 0.15)


def keyboard(m, secs, seed=0):
    """Electric keyboard: bell-like FM (modulator at the carrier frequency, index dying away)."""
    n = d.n_of(secs)
    f = float(d.hz(m))
    t = d.t_axis(n)
    index = 2.2 * np.exp(-t / 0.25) + 0.3
    mod = np.sin(2 * np.pi * f * t) * index
    tine = np.sin(2 * np.pi * f * t + mod) * np.exp(-t / 0.9)
    bell = 0.25 * np.sin(2 * np.pi * f * 14.0 * t) * np.exp(-t / 0.05)
    return (tine + bell) * d.env_adsr(n, 0.002, 0.1, 1.0, 0.2)


def guitar(m, secs, seed=0):
    n = d.n_of(secs)
    x = d.pluck(d.hz(m), n, brightness=0.55, damping=0.997, seed=seed + 11)
    body = d.resonance(x, 110.0, 2.0) * 0.6 + d.resonance(x, 220.0, 3.0) * 0.4
    return (x + body) * d.env_adsr(n, 0.001, 0.0, 1.0, 0.1)


def electric_guitar(m, secs, seed=0):
    """Bass guitar: a low, round plucked string with a little amplifier warmth."""
    n = d.n_of(secs)
    x = d.pluck(d.hz(m), n, brightness=0.35, damping=0.998, seed=seed + 23)
    x = d.saturate(d.lowpass(x, 1800) / (np.max(np.abs(x)) + 1e-9), 2.0)
    thump = d.osc(d.glide(float(d.hz(m)) * 2, float(d.hz(m)), d.n_of(0.03)), d.n_of(0.03)) * 0.3
    x[:len(thump)] += thump
    return x * d.env_adsr(n, 0.002, 0.0, 1.0, 0.12)


def harp(m, secs, seed=0):
    n = d.n_of(secs)
    x = d.pluck(d.hz(m), n, brightness=0.8, damping=0.9985, seed=seed + 5)
    glow = d.additive(d.hz(m), n, [(1, 0.5, 1.2), (2, 0.15, 0.6)])
    return (x + glow) * d.env_adsr(n, 0.004, 0.0, 1.0, 0.25)


def xylophone(m, secs, seed=0):
    n = d.n_of(secs)
    f = float(d.hz(m))
    x = d.additive(f, n, [(1, 1.0, 0.35), (3.93, 0.35, 0.08), (9.36, 0.12, 0.025)])
    click = d.bandpass(d.noise(n, seed + 3), 2000, 6000) * d.env_perc(n, 0.0005, 0.004) * 0.6
    return (x + click) * d.env_adsr(n, 0.0008, 0.0, 1.0, 0.1)


def _blown(m, secs, partials, attack, vibrato, breath, breath_band, seed):
    n = d.n_of(secs)
    f = float(d.hz(m))
    # a tiny rise into pitch at the start, as a player's lip or breath settles
    fc = f * (1 + 0.01 * np.exp(-d.t_axis(n) / 0.03))
    x = d.additive(fc, n, partials, vibrato=vibrato, vib_rate=5.2, vib_delay=0.15)
    air = d.bandpass(d.noise(n, seed), *breath_band) * breath
    return (x + air) * d.env_adsr(n, attack, 0.08, 0.85, 0.12)


def flute(m, secs, seed=0):
    return _blown(m, secs, [(1, 1.0, 0), (2, 0.2, 0), (3, 0.08, 0)], 0.06, 0.12, 0.08, (1500, 6000), seed)


def saxophone(m, secs, seed=0):
    x = _blown(m, secs, [(k, (1.0 if k < 3 else 0.9 / k) * (1.3 if 3 <= k <= 6 else 1.0), 0)
                         for k in range(1, 16)], 0.03, 0.15, 0.05, (800, 3000), seed)
    return d.saturate(d.resonance(x, 1300, 0.8) * 1.5 + x * 0.6, 1.5)


def trumpet(m, secs, seed=0):
    """Brass: the tone brightens as the note swells (upper partials follow the envelope)."""
    n = d.n_of(secs)
    f = float(d.hz(m))
    env = d.env_adsr(n, 0.04, 0.1, 0.8, 0.1)
    t = d.t_axis(n)
    fc = f * (1 - 0.02 * np.exp(-t / 0.03))
    ph = d.phase(fc * (2 ** (0.1 * np.clip((t - 0.2) / 0.3, 0, 1) * np.sin(2 * np.pi * 5 * t) / 12)), n)
    x = np.zeros(n)
    for k in range(1, 18):
        if k * f > 16000:
            break
        x += (1.0 / k ** 0.6) * env ** (0.5 + 0.35 * k) * np.sin(k * ph)
    return d.resonance(x, 1200, 0.7) * 0.8 + x * 0.5


def violin(m, secs, seed=0):
    n = d.n_of(secs)
    f = float(d.hz(m))
    x = d.additive(f, n, [(k, 1.0 / k, 0) for k in range(1, 24)], vibrato=0.25, vib_rate=5.8, vib_delay=0.2)
    body = (d.resonance(x, 290, 2.0) + 0.8 * d.resonance(x, 550, 2.5) + 0.9 * d.resonance(x, 2800, 1.5)
            + 0.4 * x)
    bow = d.bandpass(d.noise(n, seed + 7), 2000, 8000) * 0.03
    return (body + bow) * d.env_adsr(n, 0.08, 0.1, 0.85, 0.15)


# Drum pads of keys 1..9: (kind, pitch in Hz)
DRUM_KIT = [("kick", 55), ("snare", 190), ("tom", 110), ("tom", 150), ("tom", 200), ("hat", 0),
            ("open_hat", 0), ("clap", 0), ("crash", 0)]


def drum(kind, secs, pitch=0.0, seed=0):
    n = d.n_of(secs)
    t = d.t_axis(n)
    if kind == "kick":
        f = pitch + 90 * np.exp(-t / 0.04)
        x = np.sin(d.phase(f, n)) * np.exp(-t / 0.25)
        x += d.lowpass(d.noise(n, seed), 4000) * d.env_perc(n, 0.0005, 0.006) * 0.4
    elif kind == "snare":
        tone = np.sin(d.phase(pitch * (1 + 0.3 * np.exp(-t / 0.02)), n)) * np.exp(-t / 0.08)
        rattle = d.bandpass(d.noise(n, seed), 1500, 9000) * np.exp(-t / 0.12)
        x = 0.6 * tone + 0.8 * rattle
    elif kind == "tom":
        f = pitch * (1 + 0.5 * np.exp(-t / 0.05))
        x = np.sin(d.phase(f, n)) * np.exp(-t / 0.3) + 0.1 * d.lowpass(d.noise(n, seed), 2000) * np.exp(-t / 0.03)
    elif kind in ("hat", "open_hat"):
        metal = sum(d.osc(fr, n, "square") for fr in (317, 421, 538, 633, 771, 917))
        x = d.highpass(metal + 0.5 * d.noise(n, seed), 7000) * np.exp(-t / (0.04 if kind == "hat" else 0.3))
    elif kind == "clap":
        x = np.zeros(n)
        burst = d.bandpass(d.noise(n, seed), 900, 5000)
        for k, at in enumerate((0.0, 0.012, 0.024)):
            s = d.n_of(at)
            x[s:] += burst[:n - s] * np.exp(-t[:n - s] / (0.01 if k < 2 else 0.15))
    elif kind == "crash":
        metal = sum(d.osc(fr, n, "square") for fr in (281, 397, 512, 689, 833, 1017, 1277))
        x = d.highpass(metal * 0.5 + d.noise(n, seed), 3500) * np.exp(-t / 0.7)
    else:
        raise ValueError(kind)
    return d.fade(x, 0.0, min(0.05, secs / 3))


def drum_pad(key, secs=None, seed=0):
    kind, pitch = DRUM_KIT[key - 1]
    return drum(kind, secs or NOTE_SECONDS["drum"], pitch, seed + key)


VOICES = {"piano": piano, "keyboard": keyboard, "guitar": guitar, "electric_guitar": electric_guitar,
          "harp": harp, "xylophone": xylophone, "flute": flute, "saxophone": saxophone, "trumpet": trumpet,
          "violin": violin}


def note(instrument, key):
    """The sound of one key of the music screen."""
    if instrument == "drum":
        return drum_pad(key)
    return VOICES[instrument](key_midi(instrument, key), NOTE_SECONDS[instrument], seed=key)
