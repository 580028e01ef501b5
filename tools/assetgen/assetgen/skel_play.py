"""Skeletons of the charger, music, game corner, balloon and bubble game and animal fun screens."""
import math

from PIL import Image

from . import art, motion as mo
from .cast import ANIMALS, BALLOON_COLOURS, BUBBLE_TINTS, INSTRUMENTS, PASTELS
from .parts import disc_icon, glow, part, rounded_panel, sparkle
from .spine import Skeleton

E = art.emoji


# --- charger ----------------------------------------------------------------

def low_battery_screen():
    sk = Skeleton("low_battery_screen")
    sk.skin("boy")
    c = art.Canvas(480, 800)
    c.rect((0, 0, 480, 800), "#2b2f3a", radius=70).rect((24, 60, 456, 740), "#eaf6ff", radius=30)
    rounded_panel(sk, "phone", c.done(), 400, 860)
    c = art.Canvas(260, 440)
    c.rect((90, 0, 170, 40), "#ffffff", radius=12).rect((10, 30, 250, 440), None, radius=40, outline="#ffffff",
                                                         width=18)
    c.rect((28, 48, 232, 422), (0, 0, 0, 60), radius=26)
    part(sk, "battery", c.done(), 400, 880)
    low = 0.15
    sk.bone("fill", "root", 400, 680, sy=low)
    part(sk, "fill", _bar_img(190, 360, "#ffffff"), 0, 180, bone="fill", slot_color="ff3b3bff")
    part(sk, "bolt", E("\u26a1", 200), 400, 880, slot_color="ffffff00")
    part(sk, "boy", E("\U0001F466", 170), 150, 1260, skin="boy")
    part(sk, "worry", E("\U0001F4AD", 90), 250, 1350, skin="boy")
    sk.bone("charge_button", "root", 400, 250)
    c = art.Canvas(230, 230)
    c.circle(115, 115, 110, "#ffd21f", outline="#ffffff", width=10)
    part(sk, "plug", c.done(), bone="charge_button", img_key="plug_disc")
    part(sk, "plug_icon", E("\U0001F50C", 140), bone="charge_button")
    part(sk, "hint", E("\U0001F446", 110), 150, -40, parent="charge_button")
    a = sk.animation("default")
    mo.blink(a, "fill", "ff3b3b", 1.2, low=0x50)
    mo.pulse(a, "charge_button", 1.08, 1.2)
    mo.bob(a, "hint", 20, 0.6, 1.2)
    a.rotate("boy", [(0, 0), (0.6, 6), (1.2, 0)])
    a = sk.animation("charging")
    # Scale keys multiply the setup scale: the bar grows from the low level to full.
    a.scale("fill", [(0, 1, 1), (1.0, 1, 1 / low)], curve=None)
    a.color("fill", [(0, "ff3b3bff"), (0.5, "ffd21fff"), (1.0, "34c759ff")])
    a.color("bolt", [(0, "ffffff00"), (0.15, "ffffffff")])
    mo.pulse(a, "bolt", 1.2, 0.5, 1.0)
    a.scale("charge_button", [(0, 0.9, 0.9), (1.0, 0.9, 0.9)])
    a.translate("hint", [(0, 0, 0)])
    a.color("hint", [(0, "ffffff00")])
    return sk


def _bar_img(w, h, fill):
    c = art.Canvas(w, h)
    c.rect((0, 0, w, h), fill, radius=22)
    return c.done()


def battery_indicator():
    sk = Skeleton("battery_indicator")
    sk.bone("battery", "root", 400, 1350)
    c = art.Canvas(230, 110)
    c.rect((4, 4, 206, 106), "#ffffff", radius=22).rect((14, 14, 196, 96), "#2b2f3a", radius=16)
    c.rect((208, 34, 226, 76), "#ffffff", radius=6)
    part(sk, "shell", c.done(), bone="battery")
    part(sk, "level", _bar_img(40, 70, "#ff3b3b"), -70, 0, parent="battery")
    part(sk, "alert", E("\u2757", 70), 150, 40, parent="battery")
    a = sk.animation("entry")
    a.translate("battery", [(0, 0, 400), (0.4, 0, -20), (0.55, 0, 0)])
    mo.pop_in(a, "alert", 0.4, 0.3)
    a = sk.animation("default")
    mo.blink(a, "level", "ffffff", 0.8, low=0x20)
    mo.pulse(a, "alert", 1.2, 0.8)
    return sk


# --- music ------------------------------------------------------------------

KEY_COLOURS = ["#ff4d4d", "#ff8a1f", "#ffd21f", "#7ed321", "#34b84a", "#1fc8d9", "#3a8de0", "#7a5cff", "#d24dff"]


def music_screen():
    sk = Skeleton("music_screen")
    for i, (fill, edge) in enumerate([("#ffe7a8", "#ffb347"), ("#c9f0ff", "#3a8de0"), ("#ffd6ec", "#ff6fb5")]):
        sk.skin(f"skin{i + 1}")
        c = art.Canvas(720, 720)
        c.rect((0, 0, 720, 720), fill, radius=80, outline=edge, width=16)
        sk.image(f"stand{i + 1}", c.done())
        c = art.Canvas(760, 330)
        c.rect((0, 0, 760, 330), edge, radius=40)
        sk.image(f"base{i + 1}", c.done())
    sk.bone("stand", "root", 400, 960)
    sk.slot("stand", "stand", "stand")
    sk.bone("base", "root", 400, 390)
    sk.slot("base", "base", "base")
    for i in range(3):
        sk.region("stand", f"stand{i + 1}", skin=f"skin{i + 1}", name="stand")
        sk.region("base", f"base{i + 1}", skin=f"skin{i + 1}", name="base")
    sk.bone("popup", "root", 400, 1000)
    part(sk, "popup", _rays(760), bone="popup", setup=False)
    sk.bone("keys", "root", 400, 390)
    for i in range(9):
        h = 300 - 10 * i
        c = art.Canvas(76, h)
        c.rect((0, 0, 76, h), KEY_COLOURS[i], radius=18, outline="#ffffff", width=5)
        c.circle(38, 24, 9, "#ffffff").circle(38, h - 24, 9, "#ffffff")
        part(sk, f"key{i + 1}", c.done(), -320 + 80 * i, 0, parent="keys")
    part(sk, "previes", _arrow_disc(True), 80, 960)
    part(sk, "back", _arrow_disc(False), 720, 960)
    a = sk.animation("enter")
    mo.pop_in(a, "stand", 0.0, 0.4, over=1.06)
    for i in range(9):
        a.translate(f"key{i + 1}", [(0, 0, -500), (0.05 * i, 0, -500), (0.05 * i + 0.35, 0, 10),
                                   (0.05 * i + 0.45, 0, 0)])
    mo.slide_in(a, "previes", -300, 0, 0.3, 0.3)
    mo.slide_in(a, "back", 300, 0, 0.3, 0.3)
    a = sk.animation("default")
    for i in range(9):
        t = 0.15 * i
        a.translate(f"key{i + 1}", [(0, 0, 0), (t, 0, 0), (t + 0.2, 0, 12), (t + 0.4, 0, 0), (2.4, 0, 0)])
    mo.pulse(a, "previes", 1.08, 1.2, 2.4)
    mo.pulse(a, "back", 1.08, 1.2, 2.4)
    a = sk.animation("popup_in")
    a.attachment("popup", [(0, "popup")])
    a.scale("popup", [(0, 0, 0), (0.4, 1.1, 1.1), (0.5, 1, 1)])
    a = sk.animation("popup_default")
    a.attachment("popup", [(0, "popup")])
    a.rotate("popup", [(0, 0), (2.0, -120), (4.0, -240), (6.0, -360)], curve=None)
    mo.pulse(a, "popup", 1.06, 2.0, 6.0)
    a = sk.animation("popup_out")
    a.scale("popup", [(0, 1, 1), (0.35, 0, 0)])
    a.attachment("popup", [(0, "popup"), (0.35, None)])
    return sk


def _rays(size):
    c = art.Canvas(size, size, ss=2)
    m = size / 2
    for i in range(12):
        a0, a1 = math.radians(i * 30), math.radians(i * 30 + 15)
        c.polygon([(m, m), (m + m * math.cos(a0), m + m * math.sin(a0)), (m + m * math.cos(a1),
                                                                           m + m * math.sin(a1))],
                  (255, 240, 150, 120))
    img = c.done()
    img.alpha_composite(glow(size, "#fff7c0", 220))
    return img


def _arrow_disc(left):
    c = art.Canvas(130, 130)
    c.circle(65, 65, 60, "#ffffff", outline="#ffb347", width=8)
    pts = [(85, 30), (40, 65), (85, 100)] if left else [(45, 30), (90, 65), (45, 100)]
    c.polygon(pts, "#ff8a1f")
    return c.done()


def musicbar():
    sk = Skeleton("musicbar")
    # Left of the top-right corner, where the screens' home button sits.
    c = art.Canvas(620, 130)
    c.rect((0, 0, 620, 130), (255, 255, 255, 150), radius=40)
    for i in range(5):
        c.line([(30, 25 + 20 * i), (590, 25 + 20 * i)], (60, 60, 90, 140), 3)
    part(sk, "staff", c.done(), 340, 1400)
    notes = ["\U0001F3B5", "\U0001F3B6", "\U0001F3B5", "\U0001F3B6", "\U0001F3B5"]
    for i, ch in enumerate(notes):
        part(sk, f"note{i + 1}", E(ch, 80), 100 + 120 * i, 1400, img_key=f"n{i % 2}")
    a = sk.animation("default")
    for i in range(5):
        t = 0.3 * i
        a.translate(f"note{i + 1}", [(0, 0, 0), (t, 0, 0), (t + 0.3, 0, 14), (t + 0.6, 0, 0), (3.0, 0, 0)])
    a = sk.animation("instrument")
    for i in range(5):
        a.translate(f"note{i + 1}", [(0, 0, 0), (0.2, 0, 50), (0.5, 0, 0)])
        a.rotate(f"note{i + 1}", [(0, 0), (0.25, 20 if i % 2 else -20), (0.5, 0)])
    a = sk.animation("instrument_speed")
    for i in range(5):
        up = 30 if i % 2 else -10
        a.translate(f"note{i + 1}", [(0, 0, 0), (0.15, 0, up), (0.3, 0, 0), (0.45, 0, -up), (0.6, 0, 0)])
    a = sk.animation("sound_notes")
    for i in range(5):
        a.translate(f"note{i + 1}", [(0, 0, 0), (0.6, (i - 2) * 30, 120), (0.61, 0, 0)])
        a.color(f"note{i + 1}", [(0, "ffffffff"), (0.6, "ffffff00"), (0.61, "ffffff00"), (0.8, "ffffffff")])
        a.scale(f"note{i + 1}", [(0, 1, 1), (0.6, 1.5, 1.5), (0.61, 0.3, 0.3), (0.8, 1, 1)])
    return sk


def _harp():
    c = art.Canvas(320, 420)
    c.polygon([(40, 400), (70, 20), (110, 20), (80, 400)], "#c98a1a")
    c.line([(90, 40), (200, 70), (290, 160)], "#d9a520", 30)
    c.line([(280, 150), (290, 400)], "#c98a1a", 26)
    c.rect((40, 380, 300, 410), "#a06a10", radius=10)
    for i in range(8):
        x = 95 + 24 * i
        c.line([(x, 70 + 10 * i), (x, 385)], "#fff3c4", 4)
    return c.done()


def _xylophone():
    c = art.Canvas(420, 300)
    c.line([(30, 120), (390, 80)], "#8a5a2a", 18).line([(30, 240), (390, 220)], "#8a5a2a", 18)
    for i, col in enumerate(KEY_COLOURS[:8]):
        x = 40 + 44 * i
        h = 210 - 14 * i
        c.rect((x, 150 - h / 2, x + 36, 150 + h / 2), col, radius=10, outline="#ffffff", width=4)
    c.line([(300, 280), (380, 180)], "#8a5a2a", 8).circle(385, 175, 16, "#ff4d4d")
    return c.done()


def _piano():
    c = art.Canvas(420, 380)
    c.rect((10, 10, 410, 300), "#5a3520", radius=30).rect((30, 40, 390, 130), "#7a4a2c", radius=16)
    c.rect((30, 160, 390, 280), "#ffffff", radius=6)
    for i in range(1, 9):
        c.line([(30 + 40 * i, 160), (30 + 40 * i, 280)], "#555555", 3)
    for i in [1, 2, 4, 5, 6, 8]:
        c.rect((30 + 40 * i - 12, 160, 30 + 40 * i + 12, 230), "#222222", radius=4)
    c.rect((40, 300, 70, 370), "#5a3520", radius=8).rect((350, 300, 380, 370), "#5a3520", radius=8)
    c.circle(210, 85, 24, "#ffd21f")
    return c.done()


def _acoustic_guitar():
    """A round wooden guitar with a sound hole and six strings, leaning like the electric guitar
    picture of the bass: side by side they read as two instruments."""
    wood, rim, dark = "#e0a35a", "#8a5424", "#3b2412"
    c = art.Canvas(320, 560, ss=2)
    c.rect((126, 0, 194, 64), dark, radius=14)                                  # headstock
    for y in (14, 32, 50):
        c.circle(116, y, 8, "#e8e8e8", outline="#8a8a8a", width=2)
        c.circle(204, y, 8, "#e8e8e8", outline="#8a8a8a", width=2)              # six pegs
    c.rect((140, 56, 180, 250), "#a86a32", radius=6)                            # neck
    c.rect((146, 56, 174, 250), "#4a2e18", radius=4)                            # fretboard
    for y in range(80, 250, 26):
        c.line([(146, y), (174, y)], "#d9d9d9", 2)
    c.ellipse((52, 196, 268, 372), wood, outline=rim, width=8)                  # upper bout
    c.ellipse((20, 296, 300, 552), wood, outline=rim, width=8)                  # lower bout
    c.ellipse((60, 204, 260, 364), wood).ellipse((28, 304, 292, 544), wood)     # one body, no seam
    c.circle(160, 336, 46, "#c98a40").circle(160, 336, 38, dark)                # sound hole
    c.rect((118, 452, 202, 474), dark, radius=6)                                # bridge
    for x in (150, 154, 158, 162, 166, 170):
        c.line([(x, 20), (x, 462)], "#f4f4f4", 1.5)                            # six strings
    img = c.done().rotate(-32, resample=Image.BICUBIC, expand=True)
    img = img.crop(img.getbbox())
    img.thumbnail((400, 400), Image.LANCZOS)
    out = Image.new("RGBA", (400, 400), (0, 0, 0, 0))
    out.alpha_composite(img, ((400 - img.width) // 2, (400 - img.height) // 2))
    return out


def _instrument_picture(name):
    folder, ch, col = INSTRUMENTS[name]
    if name == "Harp":
        return _harp()
    if name == "xylophone":
        return _xylophone()
    if name == "Piano":
        return _piano()
    if name == "Guitar":
        return _acoustic_guitar()
    img = E(ch, 400)
    if name == "cat violin":
        cat = E("\U0001F431", 210)
        out = Image.new("RGBA", (460, 480), (0, 0, 0, 0))
        out.alpha_composite(cat, (20, 10))
        out.alpha_composite(E(ch, 360), (90, 110))
        return out
    return img


def instrument(name):
    sk = Skeleton(name)
    folder, ch, col = INSTRUMENTS[name]
    pic = _instrument_picture(name)
    sk.bone("instrument", "root", 400, 760)
    part(sk, "glow", glow(560, col, 120), 0, 200, parent="instrument")
    part(sk, "body", pic, 0, 200, bone="instrument", img_key="instrument")
    for i, nch in enumerate(["\U0001F3B5", "\U0001F3B6", "\U0001F3B5"]):
        sk.bone(f"note{i + 1}", "instrument", -150 + 150 * i, 360)
        part(sk, f"note{i + 1}", E(nch, 90), bone=f"note{i + 1}", img_key=f"n{i % 2}", slot_color="ffffff00")
    a = sk.animation("enter")
    a.scale("instrument", [(0, 0, 0), (0.35, 1.15, 1.15), (0.5, 0.95, 0.95), (0.6, 1, 1)])
    a.rotate("instrument", [(0, -30), (0.4, 8), (0.6, 0)])
    a = sk.animation("default")
    if name == "Drum":
        a.scale("instrument", [(0, 1, 1), (0.15, 1.05, 0.95), (0.3, 1, 1), (1.0, 1, 1), (1.15, 1.05, 0.95),
                               (1.3, 1, 1), (2.0, 1, 1)])
    else:
        mo.sway(a, "instrument", 4, 2.0)
    mo.pulse(a, "glow", 1.1, 2.0)
    # Grown about its foot, let down 40: the picture (400 high on the bone at 760, the cat violin's
    # 440) tops out by 1250, under the music bar (from about 1285), drumsticks and all.
    a = sk.animation("popup_in")
    a.translate("instrument", [(0, 0, 0), (0.45, 0, -40)])
    a.scale("instrument", [(0, 1, 1), (0.35, 1.23, 1.23), (0.45, 1.2, 1.2)])
    a = sk.animation("popup_default")
    a.translate("instrument", [(0, 0, -40)])
    if name == "Drum":
        a.scale("instrument", [(0, 1.2, 1.2), (0.12, 1.26, 1.14), (0.25, 1.2, 1.2), (0.37, 1.26, 1.14),
                               (0.5, 1.2, 1.2), (1.0, 1.2, 1.2)])
    else:
        a.scale("instrument", [(0, 1.2, 1.2), (1.0, 1.2, 1.2)])
        a.rotate("instrument", [(0, 0), (0.25, 6), (0.5, 0), (0.75, -6), (1.0, 0)])
    for i in range(3):
        t = i / 3
        n = f"note{i + 1}"
        # They rise from the top of the grown picture and fade before the music bar.
        a.translate(n, [(0, 0, 0), (t, 0, 0), (t + 0.6, (i - 1) * 40, 70), (t + 0.61, 0, 0), (1.0, 0, 0)],
                    curve=None)
        a.color(n, [(0, "ffffff00"), (t, "ffffff00"), (t + 0.1, "ffffffff"), (t + 0.6, "ffffff00"), (1.0, "ffffff00")])
    a = sk.animation("popup_out")
    a.translate("instrument", [(0, 0, -40), (0.35, 0, 0)])
    a.scale("instrument", [(0, 1.2, 1.2), (0.35, 1, 1)])
    a.rotate("instrument", [(0, 0)])
    for i in range(3):
        a.color(f"note{i + 1}", [(0, "ffffff00")])
    return sk


# --- game corner ------------------------------------------------------------

GAME_KEYS = [("key1", "\U0001F388", "1"), ("key2", "\U0001FAE7", "2"), ("key3", "\U0001F418", "3"),
             ("key4", "\U0001F998", "4"), ("key5", "\U0001F412", "5"), ("key6", "\U0001F981", "6"),
             ("key7", "\U0001F99C", "7"), ("key8", "\U0001F407", "8"), ("key9", "\U0001F992", "9"),
             ("star_key", "\U0001F405", "*"), ("key0", "\U0001F419", "0"), ("key_hase", "\U0001F41F", "#")]


def game_selection():
    sk = Skeleton("game_selection")
    c = art.Canvas(700, 1060)
    c.rect((0, 0, 700, 1060), (255, 255, 255, 120), radius=60)
    part(sk, "panel", c.done(), 400, 760)
    for i, (bone, ch, label) in enumerate(GAME_KEYS):
        x, y = 200 + 200 * (i % 3), 1150 - 250 * (i // 3)
        sk.bone(bone, "root", x, y)
        part(sk, bone, disc_icon(ch, 200, PASTELS[i], inner=0.7), bone=bone, key="disc", img_key=f"disc_{bone}")
        c = art.Canvas(64, 64)
        c.circle(32, 32, 30, "#ffffff", outline=PASTELS[i], width=5)
        c.text((32, 34), label, 36 if label != "*" else 46, "#444466")
        part(sk, f"{bone}_label", c.done(), 70, -70, bone=bone, key="label", img_key=f"label_{bone}")
    a = sk.animation("entry")
    for i, (bone, *_r) in enumerate(GAME_KEYS):
        mo.pop_in(a, bone, 0.06 * i, 0.4)
    a = sk.animation("default")
    for i, (bone, *_r) in enumerate(GAME_KEYS):
        t = 0.2 * i
        a.translate(bone, [(0, 0, 0), (t, 0, 0), (t + 0.25, 0, 12), (t + 0.5, 0, 0), (3.0, 0, 0)])
        a.rotate(bone, [(0, 0), (t, 0), (t + 0.15, 6), (t + 0.35, -6), (t + 0.5, 0), (3.0, 0)])
    return sk


def _balloon_img(col):
    c = art.Canvas(220, 420)
    dark = art.mix(col, "#000000", 0.3)
    c.line([(110, 262), (100, 320), (120, 370), (104, 418)], "#8a8a8a", 3)
    c.ellipse((10, 4, 210, 254), col).polygon([(96, 268), (124, 268), (110, 248)], dark)
    c.ellipse((48, 36, 92, 100), (255, 255, 255, 140))
    return c.done()


def _burst(col):
    c = art.Canvas(300, 300)
    c.star(150, 150, 145, art.rgba(col, 200), points=10, inner=0.55)
    c.star(150, 150, 90, (255, 255, 255, 220), points=8, inner=0.5)
    return c.done()


def balloon(name):
    sk = Skeleton(name, 220, 420)
    col = BALLOON_COLOURS[name]
    sk.bone(name, "root", 0, 0)
    part(sk, name, _balloon_img(col), 0, -85, bone=name, img_key="balloon")
    part(sk, "burst", _burst(col), parent=name, setup=False)
    for i in range(6):
        b = sk.bone(f"piece{i + 1}", name, 0, 0, rotation=60 * i)
        part(sk, f"piece{i + 1}", sparkle(40, col), 0, 0, bone=b, img_key="piece",
             setup=False)
    a = sk.animation("default")
    keys = [(t, 40 * math.sin(t * 1.3), 2100 * t / 7.0) for t in [0.5 * i for i in range(15)]]
    a.translate(name, keys, curve=None)
    a.rotate(name, [(0.5 * i, 6 * math.sin(i * 0.9)) for i in range(15)])
    a = sk.animation("hit")
    a.translate(name, [(0, 0, -60)], curve="stepped")
    a.rotate(name, [(0, 0)], curve="stepped")
    a.attachment(name, [(0, name), (0.08, None)])
    a.scale(name, [(0, 1, 1), (0.08, 1.25, 1.25)])
    a.attachment("burst", [(0, "burst"), (0.35, None)])
    a.color("burst", [(0, "ffffffff"), (0.35, "ffffff00")])
    a.scale("burst", [(0, 0.3, 0.3), (0.3, 1.3, 1.3)])
    for i in range(6):
        p = f"piece{i + 1}"
        a.attachment(p, [(0, "piece"), (0.35, None)])
    for i in range(6):
        ang = math.radians(60 * i)
        a.translate(f"piece{i + 1}", [(0, 0, 0), (0.35, 170 * math.cos(ang), 170 * math.sin(ang))], curve=None)
    return sk


def _bubble_img(tint):
    """Clear in the middle, where the animal's picture shows through, tinted towards the rim; the
    shine sits on the rim, off the animal."""
    import numpy as np
    n = 230
    y, x = np.mgrid[0:n, 0:n] + 0.5
    r = np.hypot(x - n / 2, y - n / 2)
    alpha = np.clip((r - 86) / (108 - 86), 0, 1) ** 1.5 * 80 * (r <= 110)
    fill = np.zeros((n, n, 4), dtype=np.uint8)
    fill[..., :3] = art.rgba(tint)[:3]
    fill[..., 3] = alpha.astype(np.uint8)
    img = Image.fromarray(fill, "RGBA")
    ring = art.Canvas(n, n)
    ring.circle(115, 115, 110, (0, 0, 0, 0), outline=art.rgba(tint, 230), width=8)
    ring.ellipse((38, 30, 88, 62), (255, 255, 255, 200)).circle(186, 168, 9, (255, 255, 255, 160))
    img.alpha_composite(ring.done())
    return img


def bubble(name):
    sk = Skeleton(name, 230, 230)
    tint = BUBBLE_TINTS[name]
    sk.bone("bubble", "root", 0, 0)
    part(sk, "bubble", _bubble_img(tint), bone="bubble")
    sk.bone("animal", "bubble", 0, 0)
    sk.slot("animal", "animal")
    for i in range(6):
        b = sk.bone(f"drop{i + 1}", "bubble", 0, 0)
        c = art.Canvas(36, 36)
        c.circle(18, 18, 16, art.rgba(tint, 220))
        part(sk, f"drop{i + 1}", c.done(), bone=b, img_key="drop", setup=False)
    a = sk.animation("default")
    a.scale("bubble", [(0, 1, 1), (0.5, 1.06, 0.95), (1.0, 1, 1), (1.5, 0.95, 1.06), (2.0, 1, 1)])
    a.translate("bubble", [(0, 0, 0), (1.0, 25, 0), (2.0, 0, 0)])
    a = sk.animation("hit")
    a.translate("bubble", [(0, 0, -180)], curve="stepped")
    a.scale("bubble", [(0, 1, 1), (0.12, 1.3, 1.3)])
    a.attachment("bubble", [(0, "bubble"), (0.12, None)])
    for i in range(6):
        ang = math.radians(60 * i + 30)
        d = f"drop{i + 1}"
        a.attachment(d, [(0, "drop"), (0.35, None)])
        a.translate(d, [(0, 0, 0), (0.35, 160 * math.cos(ang), 160 * math.sin(ang))], curve=None)
        a.color(d, [(0, "ffffffff"), (0.35, "ffffff00")])
    return sk


# --- animal fun -------------------------------------------------------------

ANIMAL_TAPS = {"elephant": ["leg_tap", "head_tap"], "kangaroo": ["leg_tap", "body_tap", "head_tap"],
               "monkey": ["head_tap", "body_tap", "leg_tap"], "lion": ["body_tap", "leg_tap", "head_tap"],
               "parrot": ["head_tap", "leg_tap", "body_tap"], "rabbit": ["head_tap", "body_tap"],
               "giraffe": ["body_tap", "leg_tap"], "tiger": ["body_tap"], "fish": ["body_tap"],
               "octopus": ["body_tap"]}
FX = {"head_tap": "\u2b50", "body_tap": "\u2764\ufe0f", "leg_tap": "\U0001F4A8", "left_swipe": "\U0001F4A8",
      "right_swipe": "\U0001F4A8", "top_swipe": "\u2728", "bottom_swipe": "\U0001F4AB"}


def animal(name):
    sk = Skeleton(name)
    ch, col = ANIMALS[name]
    c = art.Canvas(460, 80)
    c.ellipse((0, 0, 460, 80), (0, 0, 0, 60))
    part(sk, "shadow", c.done(), 400, 480)
    sk.bone("animal", "root", 400, 500)
    part(sk, "body", E(ch, 520), 0, 250, bone="animal", img_key="animal")
    fx_keys = sorted(set(FX.values()))
    for i in range(3):
        b = sk.bone(f"fx{i + 1}", "animal", -170 + 170 * i, 560)
        sk.slot(f"fx{i + 1}", b)
        for ch2 in fx_keys:
            key = f"fx_{ord(ch2[0]):x}"
            sk.image(key, E(ch2, 100))
            sk.region(f"fx{i + 1}", key, name=key)
    a = sk.animation("default")
    a.scale("animal", [(0, 1, 1), (1.0, 1.02, 1.05), (2.0, 1, 1)])
    a.rotate("animal", [(0, 0), (1.0, 2), (2.0, 0)])
    if name in ("fish", "octopus"):
        mo.bob(a, "animal", 25, 2.0)
    reactions = ANIMAL_TAPS[name] + ["left_swipe", "right_swipe", "top_swipe", "bottom_swipe"]
    for r in reactions:
        a = sk.animation(r)
        _reaction(a, r)
        key = f"fx_{ord(FX[r][0]):x}"
        for i in range(3):
            f = f"fx{i + 1}"
            t = 0.1 + 0.12 * i
            a.attachment(f, [(0, None), (t, key), (1.0, None)])
            a.translate(f, [(0, 0, 0), (t, 0, 0), (1.0, (i - 1) * 40, 140)])
            a.scale(f, [(0, 0.2, 0.2), (t, 0.2, 0.2), (t + 0.25, 1.2, 1.2), (1.0, 0.8, 0.8)])
            a.color(f, [(0, "ffffffff"), (0.7, "ffffffff"), (1.0, "ffffff00")])
    return sk


def _reaction(a, r):
    b = "animal"
    if r == "head_tap":
        a.rotate(b, [(0, 0), (0.15, 10), (0.3, -6), (0.45, 10), (0.6, -6), (0.8, 0), (1.0, 0)])
        a.scale(b, [(0, 1, 1), (0.15, 1.05, 0.95), (0.3, 1, 1), (1.0, 1, 1)])
    elif r == "body_tap":
        a.translate(b, [(0, 0, 0), (0.15, 0, -10), (0.45, 0, 160), (0.75, 0, 0), (1.0, 0, 0)])
        a.scale(b, [(0, 1, 1), (0.15, 1.12, 0.85), (0.45, 0.95, 1.08), (0.75, 1.12, 0.88), (0.9, 1, 1),
                    (1.0, 1, 1)])
    elif r == "leg_tap":
        a.rotate(b, [(0, 0), (0.2, 10), (0.4, -10), (0.6, 10), (0.8, -10), (1.0, 0)])
        a.translate(b, [(0, 0, 0), (0.2, 0, 50), (0.4, 0, 0), (0.6, 0, 50), (0.8, 0, 0), (1.0, 0, 0)])
    elif r in ("left_swipe", "right_swipe"):
        # The body is 520 wide on an 800 canvas: a dash of 70 with a lean of 6 degrees keeps it inside.
        d = -1 if r == "left_swipe" else 1
        a.translate(b, [(0, 0, 0), (0.35, 70 * d, 40), (0.7, 70 * d, 0), (1.1, 0, 0)])
        a.rotate(b, [(0, 0), (0.35, -6 * d), (0.7, -6 * d), (1.1, 0)])
    elif r == "top_swipe":
        # A jump with a wiggle: a spin about the feet would swing the body out past the edges.
        a.translate(b, [(0, 0, 0), (0.45, 0, 300), (0.9, 0, 0), (1.1, 0, 0)])
        a.rotate(b, [(0, 0), (0.2, -10), (0.45, 10), (0.7, -6), (0.9, 0)])
        a.scale(b, [(0, 1, 1), (0.9, 1, 1), (1.0, 1.1, 0.9), (1.1, 1, 1)])
    else:
        a.scale(b, [(0, 1, 1), (0.3, 1.3, 0.55), (0.6, 1.3, 0.55), (0.8, 0.9, 1.15), (1.0, 1, 1), (1.1, 1, 1)])
