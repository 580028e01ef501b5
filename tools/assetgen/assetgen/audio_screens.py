"""Sounds of the phone's screens: start-up jingles, taps, rings, alerts, background loops, pops.
Each function takes the seed first and returns samples; loops return exactly one seamless cycle."""
import numpy as np

from . import audio_dsp as d
from . import audio_fx as fx
from . import audio_instruments as ins
from . import audio_tunes as tunes

C5 = 72


def _mix(secs, *events):
    """events: (samples, start in s, gain); at least secs long, longer when an event rings past it."""
    return d.layer(events, secs)


def _cycle(secs, *events):
    """Like _mix, but tails past the end ring on at the start: one cycle of a loop."""
    n = d.n_of(secs)
    total = max([n] + [d.n_of(at) + len(x) for x, at, _ in events])
    out = np.zeros(total)
    for x, at, g in events:
        d.place(out, x, at, g)
    return d.fold(out, n)


def splash(s):
    notes = [C5, C5 + 4, C5 + 7, C5 + 12, C5 + 16]
    return _mix(2.4, (fx.chime(s, notes, 0.11, 1.2), 0.0, 1.0),
                (fx.chime(s + 1, [C5 + 12, C5 + 16, C5 + 19], 0.0, 1.4, "harp"), 0.6, 0.7),
                (fx.sparkle(s + 2, 1.2), 0.55, 0.6), (fx.whoosh(s + 3, 400, 4000, 0.5), 0.0, 0.3))


def tap(s, f0=500.0, f1=1100.0):
    return _mix(0.2, (fx.pop(s, f0, f1, 0.1), 0.0, 1.0), (fx.click(s + 1), 0.0, 0.3))


def home_loading(s):
    return _mix(1.6, (fx.whoosh(s, 300, 3500, 0.6), 0.0, 0.5),
                (fx.chime(s + 1, [C5 + 7, C5 + 12, C5 + 16], 0.12, 0.9), 0.45, 1.0))


def warning(s):
    return _mix(0.9, (fx.chime(s, [C5 + 7, C5 + 4], 0.22, 0.6, "xylophone"), 0.0, 1.0),
                (fx.chime(s + 1, [C5 - 5, C5 - 8], 0.22, 0.6, "keyboard"), 0.0, 0.4))


def error(s):
    n = d.n_of(0.22)
    bonk = d.osc(d.glide(260, 160, n), n, "tri") * d.env_perc(n, 0.003, 0.08)
    return _mix(0.6, (bonk, 0.0, 1.0), (bonk, 0.2, 0.8))


def dialer_loading(s, theme):
    """Start-up sound of a keypad theme: animal, button, square, heart, balloon."""
    if theme == 1:
        return _mix(1.4, (fx.boing(s, 200, 0.5), 0.0, 0.8), (fx.squeak(s, 1200, 1700, 0.12), 0.45, 0.5),
                    (fx.squeak(s + 1, 1300, 1900, 0.12), 0.62, 0.5), (fx.chime(s, [C5 + 7, C5 + 12], 0.12, 0.6), 0.8, 0.8))
    if theme == 2:
        ev = [(fx.wood(s + i, 700 * 2 ** (k / 12)), 0.1 * i, 1.0) for i, k in enumerate((0, 4, 7, 12, 16))]
        return _mix(1.2, *ev, (fx.pop(s, 500, 1500, 0.12), 0.55, 0.6))
    if theme == 3:
        return _mix(1.3, (fx.arpeggio(s, [C5, C5 + 4, C5 + 7, C5 + 12, C5 + 7, C5 + 12], 0.09, 0.25), 0.0, 0.8))
    if theme == 4:
        return _mix(1.6, (fx.chime(s, [C5 + k for k in (0, 2, 4, 7, 9, 12, 14, 16)], 0.06, 0.9, "harp"), 0.0, 1.0),
                    (fx.kiss(s), 0.75, 0.8), (fx.sparkle(s + 1, 0.6, 6), 0.8, 0.4))
    n = d.n_of(0.8)
    inflate = fx.squeak(s, 300, 900, 0.8) * np.linspace(0.3, 1.0, n)
    return _mix(1.5, (inflate, 0.0, 0.6), (fx.burst(s, 0.35, tau=0.04), 0.85, 0.7), (fx.confetti(s, 0.5), 0.9, 0.6))


def key_tap(s, variant):
    return fx.wood(s, 1150.0 if variant == 1 else 860.0, 0.16) * (1.0 if variant == 1 else 1.1)


def deleting(s):
    return _mix(0.3, (fx.blip(s, 1100, 350, 0.2, "tri", 0.08), 0.0, 1.0), (fx.click(s), 0.0, 0.3))


def dial_tap(s):
    return _mix(0.5, (fx.bloop(s, 500, 800, 0.15), 0.0, 1.0), (fx.bloop(s + 1, 800, 1300, 0.2), 0.14, 0.9))


RING_TUNES = [
    ("xylophone", [C5 + 7, C5 + 4, C5 + 7, C5 + 12, C5 + 7, C5 + 4], 0.15),
    (None, None, None),  # bell trill
    ("square", [C5 + 12, C5 + 16, C5 + 19, C5 + 16, C5 + 12, C5 + 19, C5 + 24], 0.1),
    ("harp", [C5 + 12, C5 + 14, C5 + 16, C5 + 19, C5 + 21, C5 + 19, C5 + 16, C5 + 12], 0.16),
    ("flute", [C5 + 7, C5 + 9, C5 + 7, C5 + 4, C5 + 7, C5 + 12], 0.17),
]


def ring(s, k):
    """Incoming-call ring k (1..5): a bright phrase twice, then a breath; one loop cycle."""
    voice, notes, step = RING_TUNES[k - 1]
    if voice is None:
        t = fx.trill(s, 880, 1108, 0.7)
        return _cycle(3.0, (t, 0.0, 1.0), (t, 0.95, 1.0), (fx.bell(s, C5 + 24, 0.8), 0.0, 0.2))
    if voice == "square":
        ph = fx.arpeggio(s, notes, step, 0.16, "square", 0.06)
    elif voice == "flute":
        ph = np.zeros(d.n_of(step * len(notes) + 0.3))
        for i, m in enumerate(notes):
            d.place(ph, ins.flute(m, step * 0.95, seed=s + i), i * step)
    else:
        ph = fx.chime(s, notes, step, 0.7, voice)
    span = step * len(notes)
    return _cycle(2 * span + 1.0, (ph, 0.0, 1.0), (ph, span + 0.15, 1.0))


def missed_alert(s):
    pair = fx.chime(s, [C5 + 16, C5 + 12], 0.25, 0.9, "xylophone")
    return _mix(1.9, (pair, 0.0, 1.0), (pair, 0.8, 0.8), (fx.bell(s, C5 + 28, 0.6), 0.0, 0.15))


def transition(s):
    return _mix(0.9, (fx.whoosh(s, 500, 4000, 0.5), 0.0, 0.8), (fx.bell(s, C5 + 19, 0.6), 0.3, 0.4))


def disconnect(s):
    return _mix(0.9, *[(fx.blip(s + i, float(d.hz(m)), None, 0.16, "tri", 0.1, 0.005), 0.2 * i, 1.0)
                       for i, m in enumerate((C5 + 16, C5 + 12, C5 + 9))])


def list_open(s):
    return _mix(0.9, (fx.whoosh(s, 2500, 500, 0.45), 0.0, 0.6),
                (fx.chime(s + 1, [C5 + 7, C5 + 12], 0.1, 0.6, "harp"), 0.3, 1.0))


def message_sent(s):
    return _mix(0.7, (fx.whoosh(s, 600, 5000, 0.4), 0.0, 0.6), (fx.bloop(s, 700, 1500, 0.2), 0.3, 0.9))


def message_entry(s):
    return _mix(1.0, (fx.chime(s, [C5 + 4, C5 + 7, C5 + 11, C5 + 14], 0.08, 0.6, "keyboard"), 0.0, 1.0),
                (fx.bubbles(s + 1, 0.6, 5, 600, 1500), 0.1, 0.4))


def keypad_slide(s):
    return _mix(0.5, (fx.whoosh(s, 3000, 700, 0.4, 1.4), 0.0, 1.0), (fx.click(s), 0.38, 0.3))


def empty_tap(s):
    """The small answer to a tap that no control took: a few high, quiet bells, no screen's own sound."""
    return _mix(0.35, (fx.sparkle(s, 0.28, 3, 91, 99), 0.0, 1.0))


def soft_tick(s):
    return _mix(0.12, (fx.pop(s, 700, 1400, 0.06), 0.0, 1.0), (fx.click(s + 1, 0.02), 0.0, 0.4))


def low_battery(s):
    notes = [C5 + 7, C5 + 4, C5]
    out = np.zeros(d.n_of(1.5))
    for i, m in enumerate(notes):
        secs = 0.3 if i < 2 else 0.7
        n = d.n_of(secs)
        x = d.additive(float(d.hz(m)), n, [(1, 1, 0), (2, 0.3, 0), (3, 0.1, 0)], vibrato=0.3 if i == 2 else 0,
                       vib_rate=5)
        d.place(out, x * d.env_adsr(n, 0.02, 0.05, 0.8, 0.15), 0.3 * i)
    return out


def charged(s):
    return _mix(1.6, (fx.chime(s, [C5, C5 + 4, C5 + 7, C5 + 12], 0.1, 0.8), 0.0, 1.0),
                (fx.chime(s + 1, [C5 + 12, C5 + 16, C5 + 19], 0.0, 1.1, "keyboard"), 0.4, 0.7),
                (fx.sparkle(s + 2, 0.8), 0.45, 0.5))


def instrument_change(s):
    return _mix(0.8, (fx.chime(s, [C5 + k for k in (0, 2, 4, 7, 9, 12, 14, 16, 19)], 0.035, 0.5, "harp"), 0.0, 1.0),
                (fx.whoosh(s, 800, 5000, 0.4), 0.0, 0.3))


def popup(s, up):
    return fx.bloop(s, 350, 1000, 0.3) if up else fx.bloop(s, 1000, 350, 0.3)


def balloon_blast(s, k):
    if k == 1:
        return _mix(0.5, (fx.burst(s, 0.4, 300, 6000, 0.04), 0.0, 1.0))
    if k == 2:
        return _mix(0.6, (fx.burst(s, 0.4, 200, 4000, 0.06, 0.8), 0.0, 1.0), (fx.squeak(s, 1500, 700, 0.15), 0.02, 0.3))
    return _mix(0.7, (fx.burst(s, 0.4, 400, 8000, 0.03, 1.2), 0.0, 1.0), (fx.confetti(s, 0.6), 0.05, 0.5))


def bubble_blast(s, k):
    base = (500, 700, 900)[k - 1]
    if k == 3:
        return _mix(0.35, (fx.pop(s, base, base * 2.5, 0.08), 0.0, 1.0), (fx.pop(s + 1, base * 1.3, base * 3, 0.06), 0.1, 0.7))
    return _mix(0.3, (fx.pop(s, base, base * 2.5, 0.1), 0.0, 1.0), (fx.click(s, 0.05, 800, 5000, 0.01), 0.0, 0.4))


def selecting(s):
    return _mix(0.7, (fx.chime(s, [C5 + 12, C5 + 19], 0.09, 0.6), 0.0, 1.0), (fx.sparkle(s, 0.4, 4), 0.1, 0.3))


def lullaby(s):
    """A soft music-box lullaby, played once as the phone falls asleep: slow, low, fading out."""
    tune = [(0, 1), (4, 1), (7, 2), (4, 1), (2, 1), (0, 2), (-3, 1), (0, 1), (2, 2), (4, 1), (2, 1), (0, 4)]
    beat = 0.55
    ev, at = [], 0.0
    for k, beats in tune:
        ev.append((ins.VOICES["harp"](C5 - 12 + k, beat * beats + 0.8, seed=s), at, 0.8))
        at += beat * beats
    out = _mix(at + 1.5, *ev)
    return d.fade(out, 0.05, 2.0)


# Background loops: (lead, accompaniment, bars, beats per minute, root, drums); in C where a screen's
# jingles or keys play over them
BEDS = {
    "home": ("xylophone", "harp", 4, 108, 60, False),
    "dialer": ("keyboard", "guitar", 4, 100, 60, False),
    "contact": ("harp", "guitar", 4, 96, 60, False),
    "message": ("keyboard", "harp", 4, 92, 60, False),
    "music": ("piano", "electric_guitar", 4, 112, 60, True),
    "game": ("xylophone", "electric_guitar", 4, 126, 62, True),
    "balloon": ("flute", "harp", 4, 100, 67, False),
}


def bed(s, name):
    lead, acc, bars, bpm, root, drums = BEDS[name]
    return tunes.loop(lead, acc, bars, bpm, root, s, lead_gain=0.8, accomp_gain=0.35, drums=drums)


def low_battery_bed(s):
    """Sleepy two-note sigh every two seconds."""
    out = []
    for i, m in enumerate((C5 - 5, C5 - 8)):
        n = d.n_of(0.45)
        out.append((d.additive(float(d.hz(m)), n, [(1, 1, 0), (2, 0.2, 0)]) * d.env_adsr(n, 0.05, 0.05, 0.8, 0.2),
                    0.5 * i, 1.0))
    return _cycle(2.0, *out)


def charging_bed(s):
    """Rising sparkles, four to a second: energy flowing in."""
    ev = [(fx.blip(s + i, float(d.hz(C5 + k)), None, 0.18, "square", 0.05), 0.25 * i, 0.8)
          for i, k in enumerate((0, 4, 7, 12))]
    n = d.n_of(1.0)
    hum = d.additive(110.0, n, [(1, 0.4, 0), (2, 0.2, 0), (3, 0.1, 0)])
    return _cycle(1.0, *ev, (hum, 0.0, 0.3))


def ringing_loop(s):
    return fx.ringback(s, 3.0)
