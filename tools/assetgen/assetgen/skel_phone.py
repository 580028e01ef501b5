"""Skeletons of the launch, home, dialer, ringing, call and contact screens."""
from PIL import Image

from . import art, motion as mo
from .cast import CHARACTERS, HABITATS, INSTRUMENTS, PASTELS
from .parts import BLEED_END, BLEED_SIDE, bleed_frame, disc_icon, fill, glow, part, rounded_panel, sparkle
from .spine import Skeleton

E = art.emoji


def splash_screen():
    sk = Skeleton("splash_screen")
    sk.skin("boy")
    # The sky carried past the canvas: its gradient to the sides, its two ends above and below.
    sky = art.vgradient(8, 256, "#6fc6ff", "#fff4c9")
    part(sk, "sky_sides", sky, 400, 800, img_key="sky", w=800 + 2 * BLEED_SIDE, h=1600)
    fill(sk, "sky_above", "#6fc6ff", (-BLEED_SIDE, 1600, 800 + BLEED_SIDE, 1600 + BLEED_END))
    fill(sk, "sky_below", "#fff4c9", (-BLEED_SIDE, -BLEED_END, 800 + BLEED_SIDE, 0))
    part(sk, "sky", sky, 400, 800, w=800, h=1600)
    part(sk, "sun", E("\u2600\ufe0f", 220), 640, 1330)
    for i, (x, y) in enumerate([(150, 1180), (620, 1040), (250, 420), (600, 300)]):
        part(sk, f"star{i}", sparkle(70), x, y)
    part(sk, "glow", glow(700, "#ffffff", 200), 400, 820)
    part(sk, "boy", E("\U0001F466", 400), 400, 860, skin="boy")
    part(sk, "hand", E("\U0001F44B", 170), 640, 760)
    part(sk, "phone", E("\U0001F4F1", 200), 200, 700)
    a = sk.animation("default")
    mo.pop_in(a, "boy", 0.2, 0.6)
    mo.slide_in(a, "phone", -500, 0, 0.5, 0.5)
    a.rotate("phone", [(1.0, 0), (1.2, 12), (1.4, -12), (1.6, 12), (1.8, -12), (2.0, 0)], curve=None)
    mo.pop_in(a, "hand", 0.7, 0.4)
    a.rotate("hand", [(1.1, 0), (1.35, 25), (1.6, -10), (1.85, 25), (2.1, -10), (2.4, 0)])
    mo.pop_in(a, "glow", 0.0, 0.8, over=1.05)
    mo.sway(a, "sun", 10, 1.5, 3.0)
    for i in range(4):
        mo.pop_in(a, f"star{i}", 0.4 + 0.3 * i, 0.3)
        a.rotate(f"star{i}", [(0, 0), (1.5, -90), (3.0, -180)], curve=None)
    a.translate("boy", [(0, 0, 0), (1.4, 0, 0), (1.7, 0, 40), (2.0, 0, 0), (2.3, 0, 25), (2.6, 0, 0), (3.0, 0, 0)])
    return sk


def press_effect():
    sk = Skeleton("skeleton", 200, 200)
    part(sk, "ring", _ring(160, "#fff3a0", 12), 0, 0, setup=True)
    part(sk, "flash", glow(200, "#ffffff", 230), 0, 0)
    for i in range(6):
        b = sk.bone(f"ray{i}", "root", 0, 0, rotation=60 * i + 30)
        part(sk, f"spark{i}", sparkle(44, PASTELS[i * 2 % len(PASTELS)]), 40, 0, bone=b)
    a = sk.animation("button_pressed")
    a.scale("ring", [(0, 0.2, 0.2), (0.35, 1.3, 1.3)], curve=None)
    a.color("ring", [(0, "ffffffff"), (0.35, "ffffff00")])
    a.scale("flash", [(0, 0.5, 0.5), (0.15, 1.1, 1.1), (0.35, 0.6, 0.6)])
    a.color("flash", [(0, "ffffffff"), (0.35, "ffffff00")])
    for i in range(6):
        a.translate(f"ray{i}", [(0, 0, 0), (0.35, 0, 0)])
        a.scale(f"ray{i}", [(0, 0.3, 0.3), (0.35, 2.4, 2.4)], curve=None)
        a.color(f"spark{i}", [(0, "ffffffff"), (0.2, "ffffffff"), (0.35, "ffffff00")])
    return sk


def _ring(size, color, width):
    c = art.Canvas(size, size)
    c.circle(size / 2, size / 2, size / 2 - width, None, outline=color, width=width)
    return c.done()


def new_game():
    sk = Skeleton("common/new_game", 276, 172)
    sk.skin("boy")
    b = sk.bone("button", "root", 1194, 95)
    c = art.Canvas(260, 160)
    # Deep blue, so that the button's yellow caption stands out.
    c.rect((4, 8, 256, 156), "#1c3f9e", radius=40).rect((4, 0, 256, 146), "#3a6fe0", radius=40, outline="#ffffff",
                                                         width=5)
    part(sk, "new game/back", c.done(), bone=b, key="back", skin="boy")
    part(sk, "new game/star", E("\u2b50", 70), -110, 60, bone=b, key="star")
    a = sk.animation("default")
    a.rotate("button", [(0, 0), (0.6, 4), (1.2, -4), (1.8, 0)])
    mo.pulse(a, "button", 1.05, 1.8)
    return sk


# --- backgrounds -----------------------------------------------------------

def _hills():
    c = art.Canvas(400, 220)
    c.ellipse((-120, 60, 260, 420), "#ffffff").ellipse((150, 90, 560, 440), "#ffffff")
    c.rect((0, 160, 400, 220), "#ffffff")
    return c.done()


def _bg_themes():
    themes = {"boy_home": ("#8fd3ff", "#eaf8ff", "#7ccc5a", ["\u2601\ufe0f", "\u2601\ufe0f", "\U0001F333",
                                                            "\U0001F33C", "\u2600\ufe0f", "\U0001F337"])}
    keypad = {1: ("#9be7a0", "#f1fff0", "#5fbf5a", ["\U0001F43E", "\U0001F43E", "\U0001F33C", "\U0001F98B",
                                                   "\u2601\ufe0f", "\U0001F33B"]),
              2: ("#7fc8ff", "#f0f9ff", "#9fd6ff", ["\U0001F388", "\U0001F388", "\u2601\ufe0f", "\U0001F388",
                                                   "\u2601\ufe0f", "\U0001F388"]),
              3: ("#b9a3ff", "#f3efff", "#8f7be8", ["\U0001F7E6", "\U0001F7E8", "\U0001F7E9", "\U0001F7E5",
                                                   "\U0001F7EA", "\U0001F7E7"]),
              4: ("#ff9fc8", "#fff0f6", "#ff7fae", ["\U0001F497", "\U0001F496", "\U0001F49B", "\U0001F49C",
                                                   "\U0001F499", "\U0001F49A"]),
              5: ("#ffc27a", "#fff6ea", "#ff9f45", ["\u2b50", "\U0001F535", "\U0001F7E2", "\u2b50",
                                                   "\U0001F7E1", "\U0001F534"])}
    for n, t in keypad.items():
        themes[f"boy_keypad{n}"] = t
    # One bright colour per instrument, in instrument order (the instruments' own colours include
    # browns and a dark grey, too gloomy for a whole screen).
    music = ["#ff6b6b", "#4d96ff", "#f7b32b", "#ff9f1c", "#ffbf00", "#b56cf0", "#ff7a3d", "#2ec4b6", "#e36bae",
             "#6bcb77", "#c77dff"]
    for i, col in enumerate(music[:len(INSTRUMENTS)]):
        top = art.mix(col, "#ffffff", 0.45)
        themes[f"boy_music_bg{i + 1}"] = (top, art.mix(col, "#ffffff", 0.9), art.mix(col, "#000000", 0.1),
                                          ["\U0001F3B5", "\U0001F3B6", "\U0001F3B5", "\U0001F3B6", "\u2728",
                                           "\U0001F3B5"])
    # The balloon game's sky: a kite and a rainbow, nothing that looks like a balloon to pop.
    themes["boy_game"] = ("#8fe0ff", "#fffbe8", "#ffb347", ["\U0001F308", "\U0001FAE7", "\u2601\ufe0f",
                                                            "\U0001F3A0", "\U0001FAE7", "\U0001FA81"])
    # The phone asleep: a night sky with the moon and stars, nothing bright.
    themes["boy_night"] = ("#0b1a45", "#2b3f7e", "#1d3357", ["\u2b50", "\u2728", "\u2b50", "\u2728",
                                                             "\U0001F319", "\u2b50"])
    for a, (top, bottom, ground, deco) in HABITATS.items():
        themes[f"boy_{a}_bg"] = (top, bottom, ground, deco + deco[:1] + deco[1:2] + deco[2:3])
    return themes


DECO_SPOTS = [(110, 1330, 130), (690, 1250, 110), (90, 420, 120), (720, 380, 120), (640, 1420, 90),
              (160, 980, 90)]


# The hills tiled beside the canvas, every other one mirrored so their edges meet: (x, mirrored).
HILL_TILES = [(-1200, False), (-400, True), (1200, True), (2000, False)]


def _bleed(sk):
    """Slots drawn behind the canvas's own sky and ground that carry them to the window's edges; the
    canvas itself is drawn exactly as without them."""
    wide = 800 + 2 * BLEED_SIDE
    sk.bone("sky_sides", "root", 400, 800)
    sk.slot("sky_sides", "sky_sides", "sky")
    sk.bone("sky_above", "root", 400, 1600 + BLEED_END / 2)
    sk.slot("sky_above", "sky_above", "sky")
    sk.bone("ground_below", "root", 400, -BLEED_END / 2)
    sk.slot("ground_below", "ground_below", "ground")
    for i, (x, mirrored) in enumerate(HILL_TILES):
        sk.bone(f"ground_side{i + 1}", "root", x, 210, sx=-1 if mirrored else 1)
        sk.slot(f"ground_side{i + 1}", f"ground_side{i + 1}", "ground")
    for skin, (top, bottom, ground, deco) in _bg_themes().items():
        sk.image(f"{skin}_sky", art.vgradient(4, 200, top, bottom))
        sk.region("sky_sides", f"{skin}_sky", 0, 0, wide, 1600, skin=skin, name="sky")
        sk.image(f"{skin}_sky_top", art.vgradient(4, 4, top, top))
        sk.region("sky_above", f"{skin}_sky_top", 0, 0, wide, BLEED_END + 4, skin=skin, name="sky")
        sk.region("ground_below", "bleed_white", 0, 0, wide, BLEED_END + 4, skin=skin, name="ground",
                  color=art.hexcolor(ground))
        for i in range(len(HILL_TILES)):
            sk.region(f"ground_side{i + 1}", "hills", 0, 0, 800, 440, skin=skin, name="ground",
                      color=art.hexcolor(ground))


def bg():
    sk = Skeleton("bg")
    sk.image("hills", _hills())
    sk.image("bleed_white", art.vgradient(4, 4, "#ffffff", "#ffffff"))
    _bleed(sk)
    sk.bone("sky", "root", 400, 800)
    sk.slot("sky", "sky", "sky")
    sk.bone("ground", "root", 400, 210)
    sk.slot("ground", "ground", "ground")
    for i, (x, y, s) in enumerate(DECO_SPOTS):
        sk.bone(f"deco{i + 1}", "root", x, y)
        sk.slot(f"deco{i + 1}", f"deco{i + 1}", "deco")
    for skin, (top, bottom, ground, deco) in _bg_themes().items():
        sk.image(f"{skin}_sky", art.vgradient(4, 200, top, bottom))
        sk.region("sky", f"{skin}_sky", 0, 0, 800, 1600, skin=skin, name="sky")
        sk.region("ground", "hills", 0, 0, 800, 440, skin=skin, name="ground", color=art.hexcolor(ground))
        for i, ch in enumerate(deco):
            x, y, s = DECO_SPOTS[i]
            key = f"deco_{ord(ch[0]):x}_{s}"
            sk.image(key, E(ch, s))
            sk.region(f"deco{i + 1}", key, 0, 0, skin=skin, name="deco", color="ffffffc0")
    return sk


# --- home -------------------------------------------------------------------

HOME_GROUPS = [  # slot prefix, bone, emoji, colour, position on the phone
    ("calling_icon", "dialer_button", "\U0001F4DE", "#35c25a", -100, 196),
    ("sms_icon", "message_button", "\U0001F4AC", "#3a8de0", 100, 196),
    ("game_icon", "game_button", "\U0001F3AE", "#ff8a1f", -100, 8),
    ("musical_icon", "music_button", "\U0001F3B5", "#9b59d0", 100, 8),
    ("cotact_list", "cotact_button", "\U0001F465", "#ff5a7a", 0, -180),
]
# The phone and the boy's face stay inside the middle of the canvas (design y 280 to 1250), the part
# that a 3:4 tablet still shows below the header when the canvas is cut at top and bottom.


def home_screen():
    sk = Skeleton("home_screen")
    sk.skin("boy")
    sk.bone("boy", "root", 400, 970)
    c = art.Canvas(390, 300)
    c.rect((0, 0, 390, 350), "#3a7bd5", radius=125)
    part(sk, "torso", c.done(), bone="boy", skin="boy")
    part(sk, "boy_head", E("\U0001F466", 270), 0, 150, parent="boy", skin="boy")
    sk.bone("phone", "root", 400, 640)
    c = art.Canvas(444, 720)
    c.rect((0, 0, 444, 720), "#2b2f3a", radius=58).rect((20, 58, 424, 664), "#eaf6ff", radius=25)
    c.rect((180, 21, 264, 35), "#555b6a", radius=7).circle(222, 693, 16, "#555b6a")
    rounded_panel(sk, "phone_body", c.done(), bone="phone")
    for prefix, bone, ch, col, x, y in HOME_GROUPS:
        sk.bone(bone, "phone", x, y)
        part(sk, prefix + "4", glow(180, col, 140), bone=bone)
        c = art.Canvas(156, 156)
        c.circle(78, 78, 74, col, outline="#ffffff", width=7)
        part(sk, prefix, c.done(), bone=bone)
        part(sk, prefix + "2", E(ch, 100), 0, 0, parent=bone)
        # The shine is one of the icon's hit-tested pictures: finger-sized, though flat.
        c = art.Canvas(80, 50)
        c.ellipse((0, 0, 80, 50), (255, 255, 255, 110))
        part(sk, prefix + "3", c.done(), -25, 40, bone=bone)
    part(sk, "hand_l", E("\U0001F91A", 120), -218, -25, parent="phone", skin="boy")
    part(sk, "hand_r", E("\U0001F91A", 120, flip=True), 218, -25, parent="phone", skin="boy")

    a = sk.animation("boy_entry")
    mo.slide_in(a, "phone", 0, -1300, 0.0, 0.55)
    mo.pop_in(a, "boy", 0.35, 0.45)
    for i, (_, bone, *_r) in enumerate(HOME_GROUPS):
        mo.pop_in(a, bone, 0.55 + 0.12 * i, 0.35)
    mo.pop_in(a, "hand_l", 0.5, 0.3)
    mo.pop_in(a, "hand_r", 0.5, 0.3)
    a.rotate("boy_head", [(0.8, 0), (1.0, 8), (1.2, -8), (1.4, 0)])

    a = sk.animation("boy_default")
    mo.sway(a, "boy_head", 4, 4.0)
    mo.bob(a, "phone", 8, 2.0, 4.0)
    mo.bob(a, "boy", 5, 2.0, 4.0)
    for i, (prefix, bone, *_r) in enumerate(HOME_GROUPS):
        t = 0.6 * i
        a.scale(bone, [(0, 1, 1), (t, 1, 1), (t + 0.3, 1.1, 1.1), (t + 0.6, 1, 1), (4.0, 1, 1)])
        a.rotate(prefix + "2", [(0, 0), (t, 0), (t + 0.2, 10), (t + 0.4, -10), (t + 0.6, 0), (4.0, 0)])
        mo.blink(a, prefix + "4", "ffffff", 4.0, low=0x30)
    a.rotate("hand_l", [(0, 0), (1.0, 6), (2.0, 0), (3.0, 6), (4.0, 0)])
    a.rotate("hand_r", [(0, 0), (1.0, -6), (2.0, 0), (3.0, -6), (4.0, 0)])
    return sk


def bird():
    sk = Skeleton("bird")
    sk.skin("bird")
    sk.bone("flight", "root", 130, 1330)
    part(sk, "body", E("\U0001F426", 120, flip=True), parent="flight", skin="bird")
    part(sk, "note", E("\U0001F3B5", 50), 70, 60, parent="flight")
    a = sk.animation("idle1")
    a.translate("flight", [(0, 0, 0), (1.5, 90, 40), (3.0, 180, 0), (4.5, 90, -30), (6.0, 0, 0)])
    a.scale("body", [(t * 0.25, 1, 0.88 if i % 2 else 1) for i, t in enumerate(range(25))])
    a.rotate("body", [(0, 0), (0.75, 8), (1.5, 0), (2.25, -8), (3.0, 0), (3.75, 8), (4.5, 0), (5.25, -8), (6, 0)])
    a.translate("note", [(0, 0, 0), (1.0, 20, 40), (2.0, 0, 0), (6.0, 0, 0)])
    a.color("note", [(0, "ffffff00"), (0.3, "ffffffff"), (1.7, "ffffffff"), (2.0, "ffffff00"), (6.0, "ffffff00")])
    return sk


# --- dialer -----------------------------------------------------------------

DIAL_KEYS = [("key1", "1"), ("key2", "2"), ("key3", "3"), ("key4", "4"), ("key5", "5"), ("key6", "6"),
             ("key7", "7"), ("key8", "8"), ("key9", "9"), ("star_key", "*"), ("key0", "0"), ("key_hash", "#")]
DIAL_ANIMALS = ["\U0001F436", "\U0001F431", "\U0001F42D", "\U0001F439", "\U0001F430", "\U0001F98A", "\U0001F43B",
                "\U0001F43C", "\U0001F428", "\U0001F42F", "\U0001F981", "\U0001F42E"]
STYLES = ["animal", "balloon", "square", "heart", "button"]  # skin keypad1..5


def _key_face(style, label, i, size=170):
    col = PASTELS[i % len(PASTELS)]
    dark = art.mix(col, "#000000", 0.35)
    c = art.Canvas(size, size)
    m = size / 2
    if style == "animal":
        c.circle(m, m, m - 6, col, outline="#ffffff", width=7)
    elif style == "balloon":
        c.ellipse((16, 4, size - 16, size - 22), col).polygon([(m - 10, size - 24), (m + 10, size - 24),
                                                             (m, size - 10)], dark)
        c.ellipse((40, 22, 74, 60), (255, 255, 255, 120))
    elif style == "square":
        c.rect((8, 8, size - 8, size - 8), col, radius=30, outline="#ffffff", width=7)
    elif style == "heart":
        c.heart(m, m + 4, m - 6, col)
    else:
        c.circle(m, m + 5, m - 8, dark).circle(m, m - 2, m - 10, col)
        c.ellipse((44, 24, 96, 56), (255, 255, 255, 130))
    ty = m - 8 if style == "balloon" else m
    c.text((m, ty), label, 84 if label != "*" else 110, "#ffffff", stroke=5, stroke_fill=dark)
    img = c.done()
    if style == "animal":
        img.alpha_composite(E(DIAL_ANIMALS[i], 62), (size - 66, size - 66))
    return img


def _action_face(kind, size=170):
    c = art.Canvas(size, size)
    m = size / 2
    if kind == "call":
        c.circle(m, m, m - 6, "#2fbf4f", outline="#ffffff", width=7)
        img = c.done()
        ph = E("\U0001F4DE", 96)
    elif kind == "delete":
        c.polygon([(10, m), (55, 25), (size - 12, 25), (size - 12, size - 25), (55, size - 25)], "#ff7a45")
        c.line([(72, 58), (122, 112)], "#ffffff", 14).line([(122, 58), (72, 112)], "#ffffff", 14)
        return c.done()
    else:
        c.circle(m, m, m - 6, "#ffffff", outline="#ffb347", width=8)
        img = c.done()
        ph = E("\U0001F3A8", 100)
    img.alpha_composite(ph, ((size - ph.width) // 2, (size - ph.height) // 2))
    return img


DIAL_POS = {}
for _i, (_b, _l) in enumerate(DIAL_KEYS):
    DIAL_POS[_b] = (200 + 200 * (_i % 3), 900 - 180 * (_i // 3))
DIAL_POS.update({"change_theme": (180, 170), "key_calling": (400, 170), "key_delete": (620, 170)})


def dialer_screen():
    sk = Skeleton("dialer_screen")
    sk.bone("pad", "root", 0, 0)
    c = art.Canvas(660, 150)
    c.rect((0, 0, 660, 150), (0, 0, 0, 90), radius=40)
    part(sk, "display", c.done(), 400, 1100)
    for s in range(1, 6):
        sk.skin(f"keypad{s}")
    for i, (bone, label) in enumerate(DIAL_KEYS):
        x, y = DIAL_POS[bone]
        sk.bone(bone, "pad", x, y)
        for s, style in enumerate(STYLES):
            img_key = f"{bone}_{style}"
            sk.image(img_key, _key_face(style, label, i))
            if bone not in sk.slot_names:
                sk.slot(bone, bone, "face")
            sk.region(bone, img_key, skin=f"keypad{s + 1}", name="face")
    for bone, kind in [("change_theme", "theme"), ("key_calling", "call"), ("key_delete", "delete")]:
        x, y = DIAL_POS[bone]
        part(sk, bone, _action_face(kind), x, y, parent="pad", key="face", img_key=bone)
    keys = [b for b, _ in DIAL_KEYS] + ["change_theme", "key_calling", "key_delete"]

    # animal: wiggle in and keep wiggling in a wave
    a = sk.animation("in_animal")
    for i, b in enumerate(keys):
        mo.pop_in(a, b, 0.05 * i, 0.35)
        a.rotate(b, [(0.05 * i, -30), (0.05 * i + 0.35, 0)])
    a = sk.animation("default_animal")
    for i, b in enumerate(keys):
        t = 0.15 * i
        a.rotate(b, [(0, 0), (t, 0), (t + 0.15, 8), (t + 0.3, -8), (t + 0.45, 0), (3.0, 0)])
    # button: drop from above and bounce
    a = sk.animation("in_button")
    for i, b in enumerate(keys):
        t = 0.04 * i
        a.translate(b, [(0, 0, 700), (t, 0, 700), (t + 0.35, 0, -20), (t + 0.45, 0, 0)])
    a = sk.animation("default_button")
    for i, b in enumerate(keys):
        t = 0.12 * i
        a.scale(b, [(0, 1, 1), (t, 1, 1), (t + 0.15, 1.08, 0.92), (t + 0.3, 0.95, 1.05), (t + 0.45, 1, 1),
                    (3.0, 1, 1)])
    # square: slide in from the sides
    a = sk.animation("in_squre")
    for i, b in enumerate(keys):
        dx = -800 if (i % 3) == 0 else (800 if (i % 3) == 2 else 0)
        dy = 0 if dx else -900
        mo.slide_in(a, b, dx, dy, 0.05 * (i // 3), 0.45)
    a = sk.animation("default_square")
    for i, b in enumerate(keys):
        t = 0.2 * (i % 5)
        a.rotate(b, [(0, 0), (t, 0), (t + 0.5, 5), (t + 1.0, 0), (3.0, 0)])
    # heart: pop and heartbeat
    a = sk.animation("in_heart")
    for i, b in enumerate(keys):
        mo.pop_in(a, b, 0.04 * i, 0.4, over=1.3)
    a = sk.animation("default_heart")
    for b in keys:
        a.scale(b, [(0, 1, 1), (0.15, 1.1, 1.1), (0.3, 1, 1), (0.45, 1.08, 1.08), (0.6, 1, 1), (1.6, 1, 1)])
    # balloon: float up from below and bob
    a = sk.animation("in_balloon")
    for i, b in enumerate(keys):
        t = 0.05 * (len(keys) - i)
        a.translate(b, [(0, 0, -1200), (t, 0, -1200), (t + 0.6, 0, 15), (t + 0.75, 0, 0)])
    a = sk.animation("default_balloon")
    for i, b in enumerate(keys):
        ph = (i % 4) * 0.5
        a.translate(b, [(0, 0, 0), (ph, 0, 0), (ph + 0.5, 0, 14), (ph + 1.0, 0, 0), (ph + 1.5, 0, -10),
                        (ph + 2.0, 0, 0), (3.5, 0, 0)])
    return sk


# --- ringing ----------------------------------------------------------------

def _plate():
    c = art.Canvas(560, 120)
    c.rect((0, 0, 560, 120), (255, 255, 255, 200), radius=60)
    for i in range(3):
        c.circle(220 + 60 * i, 60, 16, "#7a8699")
    return c.done()


def calling_screen():
    sk = Skeleton("calling_screen")
    # Deep enough for the screen's white number and missed-call labels to read on it.
    c = art.Canvas(720, 1220)
    c.rect((0, 0, 720, 1220), (46, 98, 190), radius=60, outline="#ffffff", width=8)
    rounded_panel(sk, "card", c.done(), 400, 820)
    sk.bone("avatar", "root", 400, 1280)
    for r in ("ring1", "ring2"):
        sk.bone(r, "avatar")
        part(sk, r, _ring(340, "#ffffff", 12), bone=r)
    c = art.Canvas(320, 320)
    c.circle(160, 160, 154, "#b8c2d3", outline="#ffffff", width=10)
    gen = c.done()
    gen.alpha_composite(E("\U0001F464", 200), (60, 60))
    part(sk, "avatar", gen, bone="avatar", key="avatar", img_key="avatar_default")
    for skin, ch, col, light, *_ in CHARACTERS:
        sk.skin(skin)
        c = art.Canvas(320, 320)
        c.circle(160, 160, 154, col, outline="#ffffff", width=10)
        img = c.done()
        face = E(ch, 230)
        img.alpha_composite(face, ((320 - face.width) // 2, (320 - face.height) // 2))
        sk.image(f"avatar_{skin}", img)
        sk.region("avatar", f"avatar_{skin}", skin=skin, name="avatar")
    part(sk, "numners", _plate(), 400, 1050)
    # Clear of the screen's "You just missed a call" text (three lines centred at 710), pulsing.
    sk.bone("missed_call", "root", 400, 990)
    c = art.Canvas(200, 200)
    c.circle(100, 100, 94, "#ff4d4d", outline="#ffffff", width=10)
    badge = c.done()
    badge.alpha_composite(E("\U0001F4DE", 120), (40, 40))
    part(sk, "missed_badge", badge, bone="missed_call", setup=False)
    part(sk, "ringer", E("\U0001F514", 200), 400, 680)
    part(sk, "call", _big_button("#2fbf4f", "\U0001F4DE", 0, 220), 210, 380, key="call")
    part(sk, "disconect", _big_button("#ff3b3b", "\U0001F4DE", 135, 220), 590, 380, key="disconect")
    part(sk, "alert_close", _big_button("#ffffff", "\u274c", 0, 200), 400, 380, key="alert_close")

    def rings(a):
        for i, r in enumerate(["ring1", "ring2"]):
            t = 0.6 * i
            a.scale(r, [(0, 1, 1), (t, 1, 1), (t + 1.2, 1.6, 1.6), (2.4, 1.6, 1.6)], curve=None)
            a.color(r, [(0, "ffffff00"), (t, "ffffff00"), (t + 0.15, "ffffffff"), (t + 1.2, "ffffff00"),
                        (2.4, "ffffff00")])

    a = sk.animation("incoming_call")
    a.attachment("alert_close", [(0, None)])
    rings(a)
    mo.shake(a, "avatar", 8, 0.0, 0.6, 6)
    mo.shake(a, "ringer", 18, 0.0, 0.8, 8)
    mo.shake(a, "ringer", 18, 1.2, 0.8, 8)
    a.scale("call", [(0, 1, 1), (0.3, 1.12, 1.12), (0.6, 1, 1), (0.9, 1.12, 1.12), (1.2, 1, 1), (2.4, 1, 1)])
    a = sk.animation("missed_call")
    for s in ("call", "disconect", "numners", "ringer"):
        a.attachment(s, [(0, None)])
    a.attachment("missed_badge", [(0, "missed_badge")])
    mo.pulse(a, "missed_call", 1.15, 1.0, 2.0)
    mo.bob(a, "alert_close", 10, 1.0, 2.0)
    a = sk.animation("calling_contact")
    a.attachment("alert_close", [(0, None)])
    a.attachment("call", [(0, None)])
    rings(a)
    mo.bob(a, "avatar", 14, 1.2, 2.4)
    mo.shake(a, "ringer", 12, 0.0, 0.8, 8)
    a.color("numners", [(0, "ffffffff"), (0.6, "ffffff90"), (1.2, "ffffffff"), (1.8, "ffffff90"), (2.4, "ffffffff")])
    a = sk.animation("calling_dilar")
    a.attachment("alert_close", [(0, None)])
    a.attachment("call", [(0, None)])
    rings(a)
    mo.pulse(a, "avatar", 1.06, 1.2, 2.4)
    mo.shake(a, "ringer", 12, 0.0, 0.8, 8)
    return sk


def _big_button(fill, ch, rot, size=180):
    c = art.Canvas(size, size)
    c.circle(size / 2, size / 2, size / 2 - 6, fill, outline="#ffffff" if fill != "#ffffff" else "#ff3b3b", width=8)
    img = c.done()
    g = E(ch, int(size * 0.55)).rotate(rot, resample=Image.BICUBIC, expand=True)
    img.alpha_composite(g, ((size - g.width) // 2, (size - g.height) // 2))
    return img


# The see-through window of the call frame, in design units (x0, y0, x1, y1), y up.
FRAME_WINDOW = (60, 190, 740, 1260)


def character_screen_bg():
    """The call frame around the character's window, as four opaque bars: a full-screen picture
    with a hole would have to be blended over the whole screen every frame."""
    sk = Skeleton("character_screen_bg")
    sk.skin("boy")
    bleed_frame(sk, "#3a6fe0", skin="boy")
    wx0, wy0, wx1, wy1 = FRAME_WINDOW
    c = art.Canvas(800, 1600, bg="#3a6fe0", ss=2)
    # White under the window too: the window is cut away, and a blue drawn there would bleed a hairline
    # into the frame's inner edge where the drawing's smoothing reaches past it.
    c.rect((wx0 - 12, 1588 - wy1, wx1 + 12, 1612 - wy0), "#ffffff")
    c.rect((330, 1440, 470, 1460), "#2a4fa8", radius=10)
    img = c.done()
    img.putalpha(255)
    bars = {  # slot: PIL crop box (y down)
        "frame_top": (0, 0, 800, 1600 - wy1),
        "frame_bottom": (0, 1600 - wy0, 800, 1600),
        "frame_left": (0, 1600 - wy1, wx0, 1600 - wy0),
        "frame_right": (wx1, 1600 - wy1, 800, 1600 - wy0),
    }
    for slot, (x0, y0, x1, y1) in bars.items():
        part(sk, slot, img.crop((x0, y0, x1, y1)), (x0 + x1) / 2, 1600 - (y0 + y1) / 2, skin="boy")
    part(sk, "calling_bg", _big_button("#ff3b3b", "\U0001F4DE", 135, 190), 400, 170)
    return sk


def caller(index):
    skin, ch, col, light, pitch, title = CHARACTERS[index]
    name = ["caller1_gigi", "caller2_chi-chi", "caller3_pet-a-peter", "caller4_lel-io", "caller5_willie-wee",
            "caller6_gaga", "caller7_na-na", "caller8_moo", "caller9_lio", "caller10_daw"][index]
    sk = Skeleton(name)
    # Fills the window of the frame skeleton (character_screen_bg), which is drawn over it.
    wx0, wy0, wx1, wy1 = FRAME_WINDOW
    c = art.Canvas(wx1 - wx0 + 20, wy1 - wy0 + 20, bg=light, ss=2)
    for i in range(18):
        x, y = (i * 173) % c.w, (i * 251) % c.h
        c.circle(x, y, 28 + (i % 3) * 10, art.rgba(col, 60))
    # Soft dots on a plain colour: half the pixels look the same and take a quarter of the memory.
    img = c.done()
    part(sk, "backdrop", img.resize((img.width // 2, img.height // 2), art.Image.LANCZOS), (wx0 + wx1) / 2,
         (wy0 + wy1) / 2, w=img.width, h=img.height)
    sk.bone("body", "root", 400, wy0)
    c = art.Canvas(460, 380)
    c.rect((0, 0, 460, 460), col, radius=160)
    c.circle(230, 60, 40, art.mix(col, "#ffffff", 0.5))
    part(sk, "shirt", c.done(), 0, 190, bone="body", img_key="shirt")
    part(sk, "head", E(ch, 440), 0, 560, parent="body")
    part(sk, "hand", E("\U0001F44B", 170), 250, 300, parent="body")
    # The heart only floats up while the character talks ("default"), from and back to invisible.
    part(sk, "heart", E("\u2764\ufe0f", 80), -240, 640, parent="body", slot_color="ffffff00")
    a = sk.animation("enter")
    mo.slide_in(a, "body", 0, -900, 0.0, 0.6)
    a.scale("head", [(0.6, 1, 1), (0.75, 1.1, 0.92), (0.9, 0.96, 1.05), (1.05, 1, 1)])
    a.rotate("hand", [(0.4, 0), (0.6, 25), (0.8, -15), (1.0, 25), (1.2, 0)])
    a = sk.animation("default")
    a.scale("head", [(0, 1, 1), (0.25, 1.02, 1.06), (0.5, 1, 0.97), (0.75, 1.02, 1.05), (1.0, 1, 1),
                     (1.25, 1.01, 1.06), (1.5, 1, 0.98), (2.0, 1, 1)])
    a.rotate("head", [(0, 0), (1.0, 4), (2.0, 0), (3.0, -4), (4.0, 0)])
    a.rotate("hand", [(0, 0), (2.0, 0), (2.25, 22), (2.5, -10), (2.75, 22), (3.0, 0), (4.0, 0)])
    a.translate("heart", [(0, 0, 0), (2.0, 0, 60), (2.01, 0, 0), (4.0, 0, 60)], curve=None)
    a.color("heart", [(0, "ffffff00"), (0.2, "ffffffff"), (2.0, "ffffff00"), (2.01, "ffffff00"), (2.2, "ffffffff"),
                      (4.0, "ffffff00")])
    return sk


def contactlist():
    sk = Skeleton("contactlist", 800, 2500)
    sk.skin("boy")
    base = -883
    c = art.Canvas(760, 2480, bg=None, ss=1)
    c.rect((0, 0, 760, 2480), (255, 255, 255, 70), radius=50)
    part(sk, "sheet", c.done().resize((380, 1240)), 400, base + 1250, w=760, h=2480, skin="boy")
    bones = ["contact1_gigi", "contact2_chi-chi", "contact3_pet-a-peter", "contact4_lel-lo", "contact5_willie-wee",
             "contact6_gaga", "contact7_na-na", "contact8_moo", "contact9_lio", "contact10_daw"]
    for i, bone in enumerate(bones):
        skin, ch, col, light, *_ = CHARACTERS[i]
        y = base + 2500 - 170 - 230 * i
        sk.bone(bone, "root", 400, y)
        c = art.Canvas(700, 200)
        c.rect((0, 0, 700, 200), light, radius=60, outline=col, width=8)
        part(sk, f"card{i + 1}", c.done(), bone=bone)
        sk.bone(f"face{i + 1}", bone, -240, 0)
        part(sk, f"face{i + 1}", disc_icon(ch, 170, col, inner=0.8), bone=f"face{i + 1}")
        c = art.Canvas(150, 150)
        c.circle(75, 75, 70, "#2fbf4f", outline="#ffffff", width=6)
        ph = c.done()
        ph.alpha_composite(E("\U0001F4DE", 80), (35, 35))
        sk.image("phone_button", ph)
        part(sk, f"call{i + 1}", None, 240, 0, bone=bone, key="phone_button")
    a = sk.animation("default")
    for i in range(10):
        t = 0.3 * i
        a.rotate(f"face{i + 1}", [(0, 0), (t, 0), (t + 0.2, 10), (t + 0.4, -10), (t + 0.6, 0), (3.6, 0)])
        a.scale(f"face{i + 1}", [(0, 1, 1), (t, 1, 1), (t + 0.3, 1.08, 1.08), (t + 0.6, 1, 1), (3.6, 1, 1)])
    return sk
