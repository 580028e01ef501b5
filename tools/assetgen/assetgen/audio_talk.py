"""What the phone's characters say, and the sounds of the chat's stickers and text pictures."""
import numpy as np

from . import audio_animals as animals
from . import audio_dsp as d
from . import audio_fx as fx
from . import audio_screens as scr
from . import audio_voice as voice

# espeak voice variant and speed per character (roster order), the same in every language; pitch and
# spoken name come from the cast
VOICE_STYLE = [("f4", 160), ("f5", 175), ("m3", 150), ("m7", 165), ("f2", 160),
               ("f3", 180), ("f1", 165), ("m1", 135), ("m2", 140), ("m6", 150)]

# The character's own noise before it speaks (an animal call or a giggle), or None
CALL_OF = [None, "chirp", "woof", "frog", "oink", "quack", "monkey", "cow", "roar", "hum"]

# How the speech engine should be told a name so it says it right ("Gigi" would come out as "jiggy")
SPOKEN = {"Gigi": "Gee-gee", "Chi-Chi": "Chee-chee"}

GREETING = "Hi, it's {name}!"

# The talking loop starts as the 1.2 s entry animation ends and speaks after its half-second lead:
# a longer greeting would run into its first sentence, so it is said faster, up to this much.
GREETING_SECONDS = 1.5
GREETING_MAX_HASTE = 1.6

TALK = [
    "How are you today?", "I like to play with you!", "Do you want to sing a song?", "Ha ha ha! That is funny!",
    "What is your favourite colour?", "Let's count together! One, two, three!", "I had a yummy lunch.",
    "Can you make a silly face?", "Wow! You are so clever!", "Shall we play again?",
]


def _noise_of(kind, seed, pitch=1.0):
    if kind == "chirp":
        return np.concatenate([fx.whistle(seed, 2200, 3400, 2600, 0.15), d.silence(0.05),
                               fx.whistle(seed + 1, 2300, 3500, 2800, 0.15)])
    if kind == "oink":
        return animals.call(seed, 0.3, [(0, 260), (1, 200)], [(0, "o"), (1, "i")], pitch, rough=0.8, breath=0.3,
                            bw_scale=2.0, attack=0.01, release=0.05)
    if kind == "quack":
        return animals.call(seed, 0.28, [(0, 420), (1, 330)], [(0, "ae"), (1, "a")], pitch, rough=0.6,
                            breath=0.3, tilt=0.5, bw_scale=3.0, attack=0.005, release=0.05)
    if kind == "hum":
        return fx.hum(seed, 200.0, 0.5)
    if kind == "woof":
        return animals.woof(seed, pitch, 1)
    if kind == "roar":
        return animals.roar(seed, pitch * 1.3, 0.8)
    return animals.CALLS[kind](seed, pitch)


def greeting(name):
    """The English greeting of the character called `name`, as the speech engine is told it."""
    return GREETING.format(name=SPOKEN.get(name, name))


def talk_picks(index):
    """The three sentences character `index` chats on with."""
    return [TALK[(index + k * 3) % len(TALK)] for k in range(3)]


def entry(seed, index, text, pitch, lang="en"):
    """The greeting `text` when character `index` (roster order) answers, in espeak voice `lang`: about a
    second."""
    variant, speed = VOICE_STYLE[index]
    speed += 30
    x = voice.lines([text], f"{lang}+{variant}", pitch, speed)
    limit = int(speed * GREETING_MAX_HASTE)
    for _ in range(3):
        secs = len(x) / d.RATE
        if secs <= GREETING_SECONDS or speed >= limit:
            break
        speed = min(limit, int(speed * secs / GREETING_SECONDS * 1.05) + 1)
        x = voice.lines([text], f"{lang}+{variant}", pitch, speed)
    return x


def talking(seed, index, pitch, texts=None, lang="en"):
    """Character `index` chatting on: three sentences with pauses, silence at the seam; one loop cycle."""
    variant, speed = VOICE_STYLE[index]
    parts = []
    for k, text in enumerate(texts or talk_picks(index)):
        parts.append(voice.lines([text], f"{lang}+{variant}", pitch, speed))
        parts.append(d.silence(0.9))
        if k == 1 and CALL_OF[index]:
            parts += [_noise_of(CALL_OF[index], seed + k) * 0.7, d.silence(0.6)]
    return d.concat(*parts)


def smiley(seed, k):
    """Sticker k (1..16) of the chat, a short loop: laugh, kiss, party, snore, bark, car ..."""
    fn = SMILEYS[k - 1]
    return fn(seed)


def _loop(secs, *events):
    return scr._cycle(secs, *events)


def _laugh(seed, base=420, count=4, secs=2.0):
    ha = [animals.call(seed + i, 0.13, [(0, base * (1.1 - 0.05 * i)), (1, base * (0.95 - 0.05 * i))],
                       [(0, "a"), (1, "a")], breath=0.4, attack=0.01, release=0.04) for i in range(count)]
    return _loop(secs, *[(h, 0.17 * i, 1.0) for i, h in enumerate(ha)])


def _snore(seed):
    n = d.n_of(1.4)
    inhale = d.lowpass(d.noise(n, seed), 500) * np.sin(np.linspace(0, np.pi, n)) * (
        0.6 + 0.4 * np.sin(2 * np.pi * 35 * d.t_axis(n)))
    whistle = fx.whistle(seed, 900, 1200, 700, 0.9) * 0.25
    return _loop(3.2, (inhale, 0.0, 1.0), (whistle, 1.6, 1.0))


def _car(seed):
    beep = fx.hum(seed, 440.0, 0.18) + fx.hum(seed, 554.0, 0.18)
    n = d.n_of(2.0)
    engine = d.lowpass(d.noise(n, seed), 300) * (0.6 + 0.4 * np.sin(2 * np.pi * 30 * d.t_axis(n))) * 0.4
    return _loop(2.0, (beep, 0.0, 0.8), (beep, 0.25, 0.8), (engine, 0.0, 0.6))


def _ball(seed):
    kick = fx.stomp(seed, 90, 0.2)
    ev = [(kick, 0.0, 1.0)] + [(fx.boing(seed + i, 300, 0.2, 0.1), 0.35 + 0.28 * i * (0.85 ** i), 0.7 * 0.8 ** i)
                               for i in range(4)]
    return _loop(2.0, *ev)


def _yum(seed):
    mmm = animals.call(seed, 0.6, [(0, 260), (0.5, 320), (1, 240)], [(0, "m"), (1, "m")], breath=0.05, vib=0.02)
    slurp = fx.whoosh(seed, 1500, 600, 0.25, 1.3)
    return _loop(2.0, (slurp, 0.0, 0.5), (mmm, 0.3, 1.0))


SMILEYS = [
    lambda s: _laugh(s, 440, 3, 1.6),                       # grinning
    lambda s: _laugh(s, 520, 6, 1.8),                       # tears of joy
    lambda s: _loop(1.6, (fx.kiss(s), 0.0, 1.0), (fx.sparkle(s, 0.6, 5, 88, 96), 0.2, 0.6)),       # heart eyes
    lambda s: _loop(2.0, (fx.chime(s, [67, 70, 72, 75], 0.14, 0.4, "electric_guitar"), 0.0, 1.0),
                    (fx.whistle(s, 1300, 1900, 1000, 0.6), 1.0, 0.4)),                            # cool
    lambda s: _loop(2.0, (fx.squeak(s, 700, 900, 0.5), 0.0, 0.6), (fx.confetti(s, 0.6), 0.5, 0.8),
                    (scr.balloon_blast(s, 3), 0.5, 0.5)),                                            # party
    lambda s: _loop(1.6, (fx.boing(s, 300, 0.4), 0.0, 1.0), (fx.bloop(s, 800, 300, 0.3, 0.1), 0.45, 0.7)),  # silly
    lambda s: _loop(2.0, (animals.call(s, 0.7, [(0, 330), (0.5, 380), (1, 300)], [(0, "a"), (1, "u")], breath=0.15,
                                       vib=0.02), 0.0, 1.0),),                                       # hug: aww
    _snore,                                                                                          # sleeping
    lambda s: _loop(2.0, (fx.chime(s, [72, 76, 79, 84], 0.12, 0.8, "keyboard"), 0.0, 1.0),
                    (fx.sparkle(s, 0.5, 5), 0.55, 0.5)),                                             # cake
    lambda s: _loop(1.6, (animals.woof(s, 1.2, 2), 0.0, 1.0),),                                      # dog
    lambda s: _loop(2.0, (fx.chime(s, [72, 74, 76, 79, 81, 84, 86, 88], 0.07, 0.9, "harp"), 0.0, 1.0),),  # rainbow
    _ball,                                                                                           # ball
    _yum,                                                                                            # ice cream
    _car,                                                                                            # car
    lambda s: _loop(2.0, (fx.squeak(s, 400, 1000, 0.7), 0.0, 0.6), (fx.squeak(s + 1, 1000, 500, 0.4), 0.8, 0.4)),  # balloon
    lambda s: _loop(1.6, (fx.sparkle(s, 0.9, 8, 90, 102), 0.0, 1.0),),                              # star
]


def text_message(seed, word, lang="en"):
    """A text picture's words read out by a cheerful voice, after a little chat blip."""
    spoken = voice.lines([word], f"{lang}+f4", 75, 160)
    return d.concat(fx.pop(seed, 600, 1400, 0.08), d.silence(0.06), spoken)
