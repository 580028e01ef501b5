"""Little tunes: a melody made from a chord progression by a seeded walk (chord tones on the strong
beats, steps between, the first bar's rhythm coming back), with a bass and broken chords under it.

Used for the instruments' pop-up tunes (exactly as long as the pop-up shows) and, folded onto a whole
number of bars, for the screens' background loops."""
import numpy as np

from . import audio_dsp as d
from . import audio_instruments as ins

SCALE7 = [0, 2, 4, 5, 7, 9, 11]
RHYTHMS = [[1, 1, 1, 1], [1, 0.5, 0.5, 1, 1], [0.5, 0.5, 1, 0.5, 0.5, 1], [1.5, 0.5, 1, 1], [2, 1, 1],
           [1, 1, 2], [0.5, 0.5, 0.5, 0.5, 1, 1]]
PROGRESSIONS = [[0, 3, 4, 0], [0, 5, 3, 4], [0, 3, 0, 4], [5, 3, 4, 0], [0, 4, 5, 3]]
RINGING = {"piano", "keyboard", "guitar", "electric_guitar", "harp", "xylophone"}


def degree_midi(root, deg):
    return root + 12 * (deg // 7) + SCALE7[deg % 7]


def melody(bars, progression, seed, low=0, high=9):
    """[(start beat, beats, degree)] over `bars` bars of four beats; ends on the tonic."""
    r = d.rng(seed)
    cells = [RHYTHMS[int(i)] for i in r.integers(0, len(RHYTHMS), 3)]
    shape = [0, 1, 0, 2]  # bar rhythms: A B A C, repeated
    notes, deg = [], int(r.integers(2, 5))
    for bar in range(bars):
        chord = progression[bar % len(progression)]
        last = bar == bars - 1
        cell = [2, 2] if last else cells[shape[bar % 4]]
        beat = bar * 4.0
        for i, length in enumerate(cell):
            if last and i == len(cell) - 1:
                deg = 7 if deg > 3 else 0
            elif i == 0 or length >= 1.5:
                tones = [c + o for c in (chord, chord + 2, chord + 4) for o in (-7, 0, 7)]
                tones = [t for t in tones if low <= t <= high]
                deg = min(tones, key=lambda t: (abs(t - deg), t))
            else:
                deg = int(np.clip(deg + r.choice([-2, -1, -1, 1, 1, 2]), low, high))
            notes.append((beat, length, deg))
            beat += length
    return notes


def _voice(name, midi, secs, seed):
    if name == "drum":
        return ins.drum_pad(int(midi), secs, seed)
    return ins.VOICES[name](midi, secs, seed=seed)


def render_notes(buf, name, notes, spb, gain, seed):
    """notes: [(start beat, beats, midi)]; ringing instruments sound out, the others hold the length."""
    for i, (start, beats, midi) in enumerate(notes):
        held = beats * spb * 0.92
        secs = max(held, ins.NOTE_SECONDS[name]) if name in RINGING else held
        if name == "drum":
            secs = ins.NOTE_SECONDS["drum"]
        d.place(buf, _voice(name, midi, secs, seed + i), start * spb, gain)


def arrangement(lead, bars, spb, root, seed, progression=None, accomp=None, accomp_gain=0.3,
                lead_gain=1.0, lead_range=(0, 9), chords=True):
    """Melody on `lead`, bass and broken chords on `accomp` (the lead itself when None)."""
    r = d.rng(seed)
    prog = progression or PROGRESSIONS[int(r.integers(0, len(PROGRESSIONS)))]
    mel = [(s, b, degree_midi(root, g)) for s, b, g in melody(bars, prog, seed + 1, *lead_range)]
    acc = accomp or lead
    low = root - 12
    bass, broken = [], []
    for bar in range(bars):
        c = prog[bar % len(prog)]
        last = bar == bars - 1
        bass.append((bar * 4.0, 2.0 if not last else 4.0, degree_midi(low, c)))
        if not last:
            bass.append((bar * 4.0 + 2, 2.0, degree_midi(low, c + 4)))
        if chords and not last:
            for k, off in enumerate((0.5, 1.5, 2.5, 3.5)):
                broken.append((bar * 4.0 + off, 0.5, degree_midi(root, c + (0, 2, 4, 2)[k])))
    return [(lead, mel, lead_gain), (acc, bass, accomp_gain), (acc, broken, accomp_gain * 0.6)]


def render(parts, n, spb, seed):
    buf = np.zeros(n + d.n_of(4.0))  # room for tails; the caller cuts or folds
    for i, (name, notes, gain) in enumerate(parts):
        render_notes(buf, name, notes, spb, gain, seed + 100 * i)
    return buf


def drum_groove(bars, spb, fill=True):
    """Kick, snare and hats on keys of the drum kit; a tom run and a crash close it."""
    notes = []
    for bar in range(bars):
        b = bar * 4.0
        last = fill and bar == bars - 1
        if last:
            notes += [(b + 0, 1, 9), (b + 0, 1, 1)]
            continue
        if fill and bar == bars - 2:
            notes += [(b, 1, 1), (b + 1, 1, 2), (b + 2, 0.5, 5), (b + 2.5, 0.5, 4), (b + 3, 0.5, 3),
                      (b + 3.5, 0.5, 3)]
            continue
        notes += [(b, 1, 1), (b + 1, 1, 2), (b + 2, 1, 1), (b + 2.5, 1, 1 if bar % 2 else 6), (b + 3, 1, 2)]
        notes += [(b + h / 2, 0.5, 6) for h in range(8)]
        if bar % 4 == 3:
            notes += [(b + 3.5, 0.5, 8)]
    return notes


def tune(instrument, seconds, seed):
    """The pop-up tune of an instrument, exactly `seconds` long, ending in a fade."""
    n = d.n_of(seconds)
    tail = 1.2
    bars = max(2, int(round((seconds - tail) / (4 * 0.5))))
    spb = (seconds - tail) / (bars * 4)
    if instrument == "drum":
        buf = render([("drum", drum_groove(bars, spb), 1.0)], n, spb, seed)
    else:
        root = max(ins.BASE[instrument], 48)  # the bass guitar's tune sits an octave up, its bass below
        accomp = "harp" if instrument in ("flute", "saxophone", "trumpet", "violin") else None
        parts = arrangement(instrument, bars, spb, root, seed, accomp=accomp,
                            chords=instrument != "electric_guitar")
        buf = render(parts, n, spb, seed)
    return d.fade(buf[:n], 0.01, min(1.0, tail))


def loop(lead, accomp, bars, bpm, root, seed, lead_gain=1.0, accomp_gain=0.35, drums=False):
    """A background loop of whole bars: tails ring over into the start, so it repeats seamlessly."""
    spb = 60.0 / bpm
    n = d.n_of(bars * 4 * spb)
    parts = arrangement(lead, bars, spb, root, seed, accomp=accomp, accomp_gain=accomp_gain,
                        lead_gain=lead_gain)
    if drums:
        parts.append(("drum", [nt for nt in drum_groove(bars, spb, fill=False) if nt[2] in (1, 6)], 0.25))
    return d.fold(render(parts, n, spb, seed), n)
