"""Animal calls by source-filter synthesis: a pitch contour for the throat, moving resonances for
the mouth (mee-ow, mmm-oo, wuf, roar ...), noise for breath and growl. Every call takes the seed first
and a pitch factor so reactions can vary a call."""
import numpy as np

from . import audio_dsp as d
from . import audio_fx as fx
from . import audio_voice as voice

# Vowel resonances: (F1, F2, F3) in Hz
VOWEL = {"i": (300, 2300, 3000), "e": (450, 2000, 2700), "a": (800, 1300, 2600), "o": (500, 900, 2400),
         "u": (330, 750, 2300), "m": (250, 1200, 2200), "ae": (650, 1700, 2500)}


def _vowels(seq, n, bw=(90, 120, 180), gains=(1.0, 0.6, 0.3)):
    """Formant tracks gliding through the vowels of seq = [(fraction, vowel)]."""
    tracks = []
    for k in range(3):
        tracks.append((d.path([(p, VOWEL[v][k]) for p, v in seq], n), bw[k], gains[k]))
    return tracks


def call(seed, secs, f0_points, vowels, pitch=1.0, rough=0.0, breath=0.05, tilt=1.0, vib=0.0, bw_scale=1.0,
         attack=0.02, release=0.08):
    """A voiced call: f0 path [(fraction, Hz)], vowel path [(fraction, vowel)]."""
    n = d.n_of(secs)
    t = d.t_axis(n)
    f0 = d.path(f0_points, n) * pitch
    if vib:
        f0 = f0 * (1 + vib * np.sin(2 * np.pi * 6 * t))
    if rough:  # jitter: slow random wander of the pitch, as an untidy throat gives
        wander = d.lowpass(d.noise(n, seed + 9), 40)
        f0 = f0 * (1 + rough * 0.15 * wander / (np.max(np.abs(wander)) + 1e-9))
    bw = tuple(b * bw_scale for b in (90, 120, 180))
    x = d.harmonic_voice(f0, n, _vowels(vowels, n, bw), tilt=tilt, breath=breath, seed=seed)
    if rough:
        growl = 1 - rough * 0.5 * (0.5 + 0.5 * np.sin(2 * np.pi * 28 * t + 3 * d.lowpass(d.noise(n, seed), 20)))
        x = x * growl
    return x * d.env_adsr(n, attack, 0.05, 0.9, release)


def meow(seed, pitch=1.0):
    return call(seed, 0.75, [(0, 480), (0.35, 760), (0.7, 620), (1, 420)],
                [(0, "i"), (0.3, "e"), (0.5, "a"), (0.8, "o"), (1, "u")], pitch, breath=0.04, vib=0.01)


def moo(seed, pitch=1.0):
    x = call(seed, 1.5, [(0, 105), (0.3, 125), (0.75, 118), (1, 92)],
             [(0, "m"), (0.25, "m"), (0.45, "u"), (0.8, "o"), (1, "u")], pitch, rough=0.2, breath=0.05,
             tilt=1.3, vib=0.006, attack=0.12, release=0.3)
    return d.lowpass(x, 2500)


def woof(seed, pitch=1.0, count=2):
    out = np.zeros(d.n_of(0.32 * count + 0.1))
    for i in range(count):
        b = call(seed + i, 0.2, [(0, 320), (0.3, 380), (1, 230)], [(0, "u"), (0.3, "a"), (1, "o")], pitch,
                 rough=0.3, breath=0.2, attack=0.005, release=0.06)
        b += 0.3 * d.bandpass(d.noise(len(b), seed + i), 400, 2500) * d.env_perc(len(b), 0.001, 0.04)
        d.place(out, b, i * 0.32)
    return out


def trumpet_call(seed, pitch=1.0):
    """Elephant: a bright, brassy blare with a rough edge."""
    x = call(seed, 1.1, [(0, 380), (0.2, 560), (0.7, 600), (1, 450)], [(0, "a"), (0.5, "ae"), (1, "a")], pitch,
             rough=0.35, breath=0.1, tilt=0.5, bw_scale=2.5, attack=0.05, release=0.2)
    return d.saturate(x / (np.max(np.abs(x)) + 1e-9), 2.5)


def ribbit(seed, pitch=1.0):
    out = np.zeros(d.n_of(0.5))
    for i, (at, f) in enumerate(((0.0, 210), (0.2, 180))):
        n = d.n_of(0.14)
        c = call(seed + i, 0.14, [(0, f), (1, f * 0.9)], [(0, "e"), (1, "a")], pitch, breath=0.1, tilt=0.7,
                 attack=0.005, release=0.03)
        c *= 0.5 + 0.5 * np.sign(np.sin(2 * np.pi * 45 * d.t_axis(n)))  # pulsed croak
        d.place(out, d.lowpass(c, 3000), at)
    return out


def peacock(seed, pitch=1.0):
    out = np.zeros(d.n_of(1.2))
    for i, at in enumerate((0.0, 0.6)):
        c = call(seed + i, 0.5, [(0, 650), (0.3, 950), (1, 700)], [(0, "e"), (0.4, "a"), (1, "o")], pitch,
                 rough=0.2, breath=0.08, tilt=0.6, attack=0.01, release=0.1)
        d.place(out, c, at)
    return out


def grunt(seed, pitch=1.0):
    return call(seed, 0.3, [(0, 140), (1, 110)], [(0, "a"), (1, "u")], pitch, rough=0.4, breath=0.4, attack=0.01,
                release=0.1)


def roar(seed, pitch=1.0, secs=1.6):
    x = call(seed, secs, [(0, 110), (0.25, 190), (0.6, 170), (1, 85)], [(0, "o"), (0.3, "a"), (1, "o")], pitch,
             rough=0.9, breath=0.5, tilt=0.9, bw_scale=2.0, attack=0.15, release=0.4)
    n = len(x)
    snarl = d.bandpass(d.noise(n, seed + 3), 150, 2500) * np.abs(x) * 2.0
    return d.saturate((x + snarl) / (np.max(np.abs(x)) + 1e-9), 2.0)


def growl(seed, pitch=1.0):
    return roar(seed, pitch * 0.8, secs=1.0)


def purr(seed, secs=2.0, pitch=1.0):
    n = d.n_of(secs)
    t = d.t_axis(n)
    x = d.lowpass(d.noise(n, seed), 600) * (0.5 + 0.5 * np.sin(2 * np.pi * 24 * pitch * t)) ** 2
    breath = 0.5 + 0.5 * np.sin(2 * np.pi * t / secs - np.pi / 2)
    return x * (0.4 + 0.6 * breath)


def ooh_aah(seed, pitch=1.0):
    """Monkey: ooh ooh aah aah."""
    out = np.zeros(d.n_of(1.3))
    syl = [(0.0, "u", 420), (0.25, "u", 460), (0.55, "a", 650), (0.85, "a", 700)]
    for i, (at, v, f) in enumerate(syl):
        c = call(seed + i, 0.22, [(0, f * 0.85), (0.4, f), (1, f * 1.1)], [(0, v), (1, v)], pitch,
                 breath=0.1, tilt=0.8, attack=0.01, release=0.05)
        d.place(out, c, at)
    return out


def chatter(seed, pitch=1.0):
    """Monkey giggle: fast high ee-ee-ee."""
    out = np.zeros(d.n_of(0.9))
    for i in range(6):
        c = call(seed + i, 0.09, [(0, 900), (1, 1100)], [(0, "i"), (1, "e")], pitch, breath=0.1, attack=0.005,
                 release=0.02)
        d.place(out, c, i * 0.12)
    return out


def hoot(seed, pitch=1.0):
    out = np.zeros(d.n_of(1.6))
    for i, (at, secs) in enumerate(((0.0, 0.3), (0.45, 0.25), (0.8, 0.6))):
        n = d.n_of(secs)
        f = d.path([(0, 360), (0.3, 400), (1, 350)], n) * pitch
        x = d.additive(f, n, [(1, 1.0, 0), (2, 0.08, 0)]) + 0.05 * d.bandpass(d.noise(n, seed + i), 300, 1500)
        d.place(out, x * d.env_adsr(n, 0.04, 0.05, 0.8, 0.1), at)
    return out


def squawk(seed, pitch=1.0):
    x = call(seed, 0.45, [(0, 900), (0.3, 1200), (1, 800)], [(0, "ae"), (0.5, "a"), (1, "ae")], pitch,
             rough=0.8, breath=0.4, tilt=0.4, bw_scale=3.0, attack=0.01, release=0.08)
    return d.saturate(x / (np.max(np.abs(x)) + 1e-9), 3.0)


# What the parrot says in the bubble game (voice packs translate it)
PARROT_HELLO = "Hello!"


def parrot_talk(seed, pitch=1.0, text=PARROT_HELLO, lang="en"):
    x = voice.speak(text, f"{lang}+f5", min(99, int(90 * pitch)), 200)
    return d.saturate(d.bandpass(x, 500, 6000) * 2, 1.5)


def sniff(seed, count=3):
    out = np.zeros(d.n_of(0.12 * count + 0.1))
    for i in range(count):
        n = d.n_of(0.08)
        puff = d.bandpass(d.noise(n, seed + i), 2500, 7000) * np.sin(np.linspace(0, np.pi, n))
        d.place(out, puff, i * 0.12)
    return out


def squeal(seed, pitch=1.0):
    """Rabbit / small-animal squeak."""
    return call(seed, 0.22, [(0, 1400), (0.5, 1800), (1, 1300)], [(0, "i"), (1, "e")], pitch, breath=0.1,
                attack=0.005, release=0.05)


def crow(seed, pitch=1.0):
    """Rooster: cock-a-doodle-doo."""
    out = np.zeros(d.n_of(1.9))
    syl = [(0.0, 0.14, [(0, 550), (1, 600)], "a"), (0.18, 0.1, [(0, 620), (1, 650)], "e"),
           (0.32, 0.2, [(0, 750), (1, 820)], "u"), (0.56, 0.14, [(0, 800), (1, 760)], "o"),
           (0.75, 0.95, [(0, 880), (0.2, 950), (0.7, 900), (1, 650)], "u")]
    for i, (at, secs, f0, v) in enumerate(syl):
        c = call(seed + i, secs, f0, [(0, v), (0.5, "o" if v == "u" else v), (1, v)], pitch, rough=0.35,
                 breath=0.15, tilt=0.6, bw_scale=1.6, attack=0.01, release=0.06, vib=0.015 if i == 4 else 0)
        d.place(out, c, at)
    return d.saturate(out / (np.max(np.abs(out)) + 1e-9), 1.8)


def bray(seed, pitch=1.0):
    """Zebra: a barking hee-haw."""
    out = np.zeros(d.n_of(1.5))
    for i in range(3):
        hi = call(seed + 2 * i, 0.22, [(0, 650), (1, 800)], [(0, "i"), (1, "e")], pitch, rough=0.5, breath=0.6,
                  tilt=0.6, attack=0.01, release=0.03)
        lo = call(seed + 2 * i + 1, 0.22, [(0, 300), (1, 240)], [(0, "a"), (1, "o")], pitch, rough=0.6,
                  breath=0.3, tilt=0.8, attack=0.01, release=0.05)
        d.place(out, hi, i * 0.48)
        d.place(out, lo, i * 0.48 + 0.22)
    return out


def hop(seed, pitch=1.0, count=2):
    """Kangaroo: springy hops with a soft chuff."""
    out = np.zeros(d.n_of(0.45 * count + 0.5))
    for i in range(count):
        d.place(out, fx.boing(seed + i, 180 * pitch, 0.4), i * 0.45)
        d.place(out, fx.stomp(seed + i, 70, 0.25), i * 0.45 + 0.35, 0.8)
    d.place(out, grunt(seed, pitch * 1.2), 0.45 * count, 0.5)
    return out


def bleat(seed, pitch=1.0):
    """Giraffe: a soft, nasal hum-bleat."""
    return call(seed, 0.9, [(0, 200), (0.4, 240), (1, 180)], [(0, "m"), (0.5, "e"), (1, "m")], pitch,
                breath=0.1, vib=0.04, attack=0.05, release=0.2)


def blub(seed, pitch=1.0):
    """Fish: blub-blub bubbles out of a mouth."""
    out = np.zeros(d.n_of(0.8))
    for i in range(3):
        d.place(out, fx.bloop(seed + i, 250 * pitch, 600 * pitch, 0.15, wobble=0.05), i * 0.2)
    return out + 0.5 * fx.bubbles(seed + 5, 0.8, 5, 600, 1500)


def squish(seed, pitch=1.0):
    """Octopus: a wobbly, squishy bloop."""
    n = d.n_of(0.6)
    f = d.path([(0, 180), (0.4, 320), (1, 140)], n) * pitch * (1 + 0.08 * np.sin(2 * np.pi * 9 * d.t_axis(n)))
    x = d.osc(f, n, "tri") * d.env_adsr(n, 0.02, 0.1, 0.7, 0.2)
    return x + 0.4 * fx.bubbles(seed, 0.6, 4, 500, 1200)


CALLS = {"cat": meow, "cow": moo, "dog": woof, "elephant": trumpet_call, "frog": ribbit, "peacock": peacock,
         "kangaroo": hop, "lion": roar, "monkey": ooh_aah, "owl": hoot, "parrot": squawk, "rabbit": squeal,
         "rooster": crow, "tiger": growl, "zebra": bray, "giraffe": bleat, "fish": blub, "octopus": squish}


def animal_sound(seed, animal, said=PARROT_HELLO, lang="en"):
    """The bubble game's picture sound of an animal; the parrot says `said` in espeak voice `lang`."""
    if animal == "rabbit":
        return d.layer([(sniff(seed), 0.0, 0.6), (squeal(seed), 0.42, 1.0), (fx.stomp(seed, 70, 0.3), 0.7, 0.7)])
    if animal == "parrot":
        return d.layer([(squawk(seed), 0.0, 1.0), (parrot_talk(seed, 1.0, said, lang), 0.5, 1.0)])
    return CALLS[animal](seed)
