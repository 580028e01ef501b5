"""The animal-fun reactions: a tap on the head, body or legs and four swipes, each the animal's own call
mixed with a cartoon gesture (whoosh, boing, stomp, splash); and an idle loop of where it lives."""
import numpy as np

from . import audio_animals as an
from . import audio_dsp as d
from . import audio_fx as fx
from .audio_screens import _cycle, _mix

# animal: (call, body sound, feet sound, habitat)
ANIMALS = {
    "elephant": (an.trumpet_call, lambda s: an.trumpet_call(s, 0.8), "stomp", "savanna"),
    "kangaroo": (lambda s, p=1.0: an.grunt(s, p), lambda s: fx.boing(s, 200, 0.6), "hop", "outback"),
    "monkey": (an.ooh_aah, an.chatter, "drum", "jungle"),
    "lion": (an.roar, lambda s: an.purr(s, 1.5), "paw", "savanna"),
    "parrot": (an.squawk, lambda s: fx.whistle(s), "talk", "jungle"),
    "rabbit": (an.squeal, lambda s: fx.boing(s, 320, 0.5), "hop", "meadow"),
    "giraffe": (an.bleat, lambda s: fx.hum(s, 180.0, 0.8, 6.0), "clop", "savanna"),
    "tiger": (an.growl, lambda s: an.purr(s, 1.5, 0.8), "paw", "jungle"),
    "fish": (an.blub, lambda s: fx.bubbles(s, 0.9, 9, 500, 1500), "splash", "water"),
    "octopus": (an.squish, lambda s: an.squish(s, 1.3), "splash", "water"),
}


def _call(animal, s, pitch=1.0):
    fn = ANIMALS[animal][0]
    return fn(s, pitch)


def _feet(animal, s, said, lang):
    kind = ANIMALS[animal][2]
    if kind == "stomp":
        return _mix(1.2, (fx.stomp(s, 45, 0.5), 0.0, 1.0), (fx.stomp(s + 1, 50, 0.5), 0.35, 1.0),
                    (an.trumpet_call(s, 1.1), 0.5, 0.4))
    if kind == "hop":
        return an.hop(s, 1.4 if animal == "rabbit" else 1.0, 2)
    if kind == "drum":
        return _mix(1.2, *[(fx.stomp(s + i, 110, 0.2), 0.12 * i, 0.9) for i in range(4)],
                    (an.chatter(s, 1.0), 0.45, 0.6))
    if kind == "paw":
        return _mix(1.2, (fx.stomp(s, 80, 0.25), 0.0, 0.8), (an.grunt(s, 0.9), 0.25, 1.0))
    if kind == "talk":
        return _mix(1.2, (an.parrot_talk(s, 1.0, said, lang), 0.0, 1.0))
    if kind == "clop":
        return _mix(1.2, *[(fx.wood(s + i, 500 + 150 * (i % 2), 0.15), 0.2 * i, 1.0) for i in range(4)],
                    (an.bleat(s, 1.1), 0.6, 0.4))
    return fx.splash(s, 0.8)


# The reaction animations last 1.0-1.1 s and the idle loop comes back when they end: a reaction's
# sound ends with them, fading over its last quarter second.
REACTION_SECONDS = 1.2


# What the parrot says when its legs are tapped (voice packs translate it)
PARROT_LEG = "Pretty bird!"


def reaction(s, animal, action, said=PARROT_LEG, lang="en"):
    """One reaction; a talking animal says `said` in espeak voice `lang`."""
    x = _reaction(s, animal, action, said, lang)
    return d.fade(x[:d.n_of(REACTION_SECONDS)], 0.0, 0.25)


def _reaction(s, animal, action, said, lang):
    body = ANIMALS[animal][1]
    if action == "head_tap":
        return _mix(1.2, (fx.bloop(s, 500, 900, 0.12), 0.0, 0.4), (_call(animal, s), 0.05, 1.0))
    if action == "body_tap":
        return _mix(1.2, (fx.boing(s, 260, 0.3, 0.3), 0.0, 0.4), (body(s), 0.1, 1.0))
    if action == "leg_tap":
        return _feet(animal, s, said, lang)
    if action in ("left_swipe", "right_swipe"):
        f0, f1 = (3500, 500) if action == "left_swipe" else (500, 3500)
        return _mix(1.2, (fx.whoosh(s, f0, f1, 0.4), 0.0, 1.0),
                    (_call(animal, s + 1, 1.1 if action == "right_swipe" else 0.92), 0.25, 0.8))
    if action == "top_swipe":
        return _mix(1.2, (fx.whoosh(s, 400, 5000, 0.45), 0.0, 0.9), (fx.blip(s, 400, 1400, 0.35, "tri", 0.2), 0.0, 0.4),
                    (_call(animal, s + 2, 1.2), 0.3, 0.8))
    if action == "down_swipe":
        return _mix(1.2, (fx.whoosh(s, 4000, 300, 0.4), 0.0, 0.9), (fx.stomp(s, 55, 0.4), 0.38, 0.9),
                    (_call(animal, s + 3, 0.85), 0.45, 0.7))
    raise ValueError(action)


HABITAT_BED = {  # noise band of the air or water, and its level
    "savanna": (200, 2500, 0.06), "outback": (300, 3000, 0.05), "jungle": (400, 5000, 0.05),
    "meadow": (500, 5000, 0.04), "water": (80, 900, 0.12),
}


def _bird(s, f):
    return d.concat(fx.whistle(s, f, f * 1.4, f * 1.1, 0.12), d.silence(0.04), fx.whistle(s + 1, f * 1.1, f * 1.5, f, 0.1))


def idle(s, animal):
    """Six seconds of the animal at rest where it lives, looping."""
    secs = 6.0
    n = d.n_of(secs)
    lo, hi, level = HABITAT_BED[ANIMALS[animal][3]]
    air = d.periodic_noise(n, s, lambda f: 1.0 / np.sqrt(1.0 + (f / hi) ** 4) / np.sqrt(1.0 + (lo / np.maximum(f, 1)) ** 4))
    air = air / (np.max(np.abs(air)) + 1e-9)
    ev = [(air, 0.0, level)]
    habitat = ANIMALS[animal][3]
    if habitat == "water":
        ev += [(fx.bubbles(s + 1, 1.2, 6, 400, 1200), 0.5, 0.5), (fx.bubbles(s + 2, 1.0, 4, 500, 1400), 3.4, 0.4)]
    else:
        ev += [(_bird(s + 3, 2600 if habitat != "outback" else 1900), 1.0, 0.25),
               (_bird(s + 4, 3100), 4.2, 0.2)]
    if animal in ("lion", "tiger"):
        ev.append((an.purr(s + 5, 2.5), 2.0, 0.6))
    elif animal in ("fish", "octopus"):
        ev.append((_call(animal, s + 6, 0.9), 2.2, 0.5))
    else:
        ev.append((_call(animal, s + 6, 0.9), 2.4, 0.45))
    return _cycle(secs, *ev)
