"""Reusable key patterns. Every looping pattern ends on the pose it starts with."""
import math


def bob(anim, bone, dy, period, dur=None, t0=0.0, dx=0.0):
    dur = dur or period
    keys, t, up = [], t0, False
    while t < t0 + dur - 1e-6:
        keys.append((t, dx if up else 0, dy if up else 0))
        t += period / 2
        up = not up
    keys.append((t0 + dur, 0, 0))
    anim.translate(bone, keys)


def sway(anim, bone, angle, period, dur=None, t0=0.0):
    dur = dur or period
    n = max(1, round(dur / period))
    keys = []
    for i in range(n):
        b = t0 + i * period
        keys += [(b, 0), (b + period / 4, angle), (b + period * 3 / 4, -angle)]
    keys.append((t0 + n * period, 0))
    anim.rotate(bone, keys)


def pulse(anim, bone, s, period, dur=None, t0=0.0, sy=None):
    dur = dur or period
    sy = s if sy is None else sy
    n = max(1, round(dur / period))
    keys = []
    for i in range(n):
        keys += [(t0 + i * period, 1, 1), (t0 + i * period + period / 2, s, sy)]
    keys.append((t0 + n * period, 1, 1))
    anim.scale(bone, keys)


def pop_in(anim, bone, t0, dur=0.35, over=1.18):
    anim.scale(bone, [(0, 0, 0), (t0, 0, 0), (t0 + dur * 0.65, over, over), (t0 + dur, 1, 1)])


def pop_out(anim, bone, t0, dur=0.3):
    anim.scale(bone, [(t0, 1, 1), (t0 + dur * 0.35, 1.15, 1.15), (t0 + dur, 0, 0)])


def slide_in(anim, bone, dx, dy, t0, dur=0.5):
    anim.translate(bone, [(0, dx, dy), (t0, dx, dy), (t0 + dur, 0, 0)])


def shake(anim, bone, angle, t0, dur, n=6):
    keys = [(t0, 0)]
    for i in range(n):
        keys.append((t0 + dur * (i + 0.5) / n, angle if i % 2 == 0 else -angle))
    keys.append((t0 + dur, 0))
    anim.rotate(bone, keys, curve=None)


def blink(anim, slot, color, period, dur=None, t0=0.0, low=0x40):
    """Fades the slot's alpha down and up again."""
    dur = dur or period
    n = max(1, round(dur / period))
    base = color[:6]
    keys = []
    for i in range(n):
        keys += [(t0 + i * period, base + "ff"), (t0 + i * period + period / 2, base + f"{low:02x}")]
    keys.append((t0 + n * period, base + "ff"))
    anim.color(slot, keys, curve="ease")


def fly(anim, bone, points, t0, dur):
    """Moves through `points` (x, y offsets) evenly over `dur`."""
    n = len(points) - 1
    anim.translate(bone, [(t0 + dur * i / n, x, y) for i, (x, y) in enumerate(points)])


def circle_path(cx, cy, r, n=8, start=0.0):
    return [(cx + r * math.cos(start + 2 * math.pi * i / n), cy + r * math.sin(start + 2 * math.pi * i / n))
            for i in range(n + 1)]
