"""Flat textures: icons, buttons, panels, flags, pictures. Each entry of TEXTURES draws one file."""
import io

from PIL import Image

from . import art
from .cast import BUBBLE_ANIMALS

E = art.emoji

MESSAGE_TEXTS = [("Hi!", "\U0001F44B"), ("Hello!", "\U0001F60A"), ("I love you", "\u2764\ufe0f"),
                 ("Yay!", "\U0001F389"), ("Bye-bye!", "\U0001F44B"), ("Ha ha!", "\U0001F602"),
                 ("Wow!", "\U0001F929"), ("Yummy!", "\U0001F36A"), ("Good night", "\U0001F319"),
                 ("Let's play!", "\u26bd"), ("Thank you", "\U0001F33C"), ("OK!", "\U0001F44D")]
BUBBLE_COLOURS = ["#ffe066", "#a8e6ff", "#ffb3d1", "#b8f5a0", "#ffd0a0", "#d9c2ff"]


def message_text_picture(n):
    """A speech bubble: the picture on the left, the word beside it, shrunk until it fits."""
    from PIL import ImageFont
    word, ch = MESSAGE_TEXTS[n - 1]
    col = BUBBLE_COLOURS[(n - 1) % len(BUBBLE_COLOURS)]
    c = art.Canvas(240, 150)
    c.rect((4, 4, 236, 124), col, radius=40, outline="#ffffff", width=6)
    c.polygon([(40, 118), (80, 118), (34, 146)], col)
    left, right = 74, 226
    size = 44
    while size > 18 and ImageFont.truetype(art.BOLD_FONT, size).getlength(word) > right - left:
        size -= 2
    c.text(((left + right) / 2, 64), word, size, "#3a3a5a")
    img = c.done()
    pic = E(ch, 56)
    img.alpha_composite(pic, (14 + (56 - pic.width) // 2, 64 - pic.height // 2))
    return img


def _disc_button(size, fill, ch=None, pressed=False, text=None, text_col="#ffffff"):
    fill = art.mix(fill, "#000000", 0.25) if pressed else art.rgba(fill)
    c = art.Canvas(size, size)
    c.circle(size / 2, size / 2 + 3, size / 2 - 4, art.mix(fill, "#000000", 0.3))
    c.circle(size / 2, size / 2, size / 2 - 6, fill, outline="#ffffff", width=max(3, size // 25))
    if text:
        c.text((size / 2, size / 2), text, size * 0.5, text_col)
    img = c.done()
    if ch:
        g = E(ch, int(size * 0.56))
        img.alpha_composite(g, ((size - g.width) // 2, (size - g.height) // 2))
    return img


def _cross_button(size, pressed):
    c = art.Canvas(size, size)
    fill = "#c0392b" if pressed else "#ff4d4d"
    c.circle(size / 2, size / 2, size / 2 - 4, fill, outline="#ffffff", width=8)
    m, r = size / 2, size * 0.2
    c.line([(m - r, m - r), (m + r, m + r)], "#ffffff", 14).line([(m + r, m - r), (m - r, m + r)], "#ffffff", 14)
    return c.done()


def _bar(w, h, fill, radius=None):
    c = art.Canvas(w, h)
    c.rect((0, 0, w, h), fill, radius=radius if radius is not None else min(w, h) // 2)
    return c.done()


def _strip(pressed):
    c = art.Canvas(560, 90)
    c.rect((0, 0, 560, 90), "#ffe9a8" if pressed else "#ffffff", radius=45,
           outline="#ffb347" if pressed else "#d5e3f5", width=4)
    return c.done()


def _radio(selected):
    c = art.Canvas(56, 56)
    c.circle(28, 28, 24, "#ffffff", outline="#0060bf", width=5)
    if selected:
        c.circle(28, 28, 13, "#0060bf")
    return c.done()


def _panel(w, h, fill, border, radius=50):
    c = art.Canvas(w, h, ss=2)
    c.rect((0, 0, w, h), fill, radius=radius, outline=border, width=10)
    return c.done()


def _card(size, fill, border, border_w, radius, shadow):
    """A rounded card drawn for nine-slice stretching: corners of `radius` plus the border (and the
    shadow's reach below) stay whole, the middle stretches. Its insets are the game's to know."""
    pad = 6 if shadow else 0
    c = art.Canvas(size, size, ss=2)
    if shadow:
        c.rect((2, pad + 2, size - 2, size), (0, 0, 0, 70), radius=radius)
    c.rect((0, 0, size, size - pad), fill, radius=radius, outline=border, width=border_w)
    return c.done()


def _wide_button(w, h, fill, pressed):
    """A plain pill: the screens centre a localized word on it, which may be long."""
    fill = art.mix(fill, "#000000", 0.2) if pressed else art.rgba(fill)
    c = art.Canvas(w, h)
    c.rect((0, 6, w, h), art.mix(fill, "#000000", 0.3), radius=h // 2)
    c.rect((0, 0, w, h - 6), fill, radius=h // 2)
    return c.done()


def _asleep():
    """The boy asleep on his pillow, tucked in up to his chin, a moon beside him."""
    c = art.Canvas(560, 460)
    c.ellipse((20, 70, 340, 250), "#f4f1ff", outline="#c9c2f0", width=6)
    img = c.done()
    img.alpha_composite(E("\U0001F634", 220), (70, 30))
    img.alpha_composite(E("\U0001F319", 110), (430, 0))
    c = art.Canvas(560, 460)
    c.rect((40, 215, 550, 440), "#6b7fd7", radius=70, outline="#4d5fb8", width=6)
    c.rect((40, 215, 550, 260), "#8fa0ec", radius=22)
    for x in (230, 320, 410):
        c.ellipse((x, 320, x + 40, 360), "#8fa0ec")
    img.alpha_composite(c.done())
    return img


def _choice(lit):
    """A choice of the grown-ups' page: white, or lit orange when it is the current one."""
    return _wide_button(150, 84, "#ffb347" if lit else "#ffffff", False)


def _error():
    im = Image.new("RGBA", (64, 64))
    for y in range(64):
        for x in range(64):
            im.putpixel((x, y), (255, 0, 255, 255) if (x // 8 + y // 8) % 2 == 0 else (30, 30, 30, 255))
    c = art.Canvas(64, 64)
    c.text((32, 32), "!", 48, "#ffffff", stroke=3, stroke_fill="#000000")
    im.alpha_composite(c.done())
    return im


def _spinner_top():
    import math
    c = art.Canvas(160, 160)
    for i in range(10):
        a = 2 * math.pi * i / 10
        c.circle(80 + 58 * math.cos(a), 80 + 58 * math.sin(a), 8 + i * 0.9, art.rgba("#ffffff", 60 + 19 * i))
    return c.done()


def _splash():
    img = art.vgradient(800, 1600, "#6fc6ff", "#fff4c9")
    c = art.Canvas(800, 1600, ss=1)
    c.ellipse((-200, 1150, 1000, 2200), "#7ccc5a")
    img.alpha_composite(c.done().transpose(Image.FLIP_TOP_BOTTOM))
    boy = E("\U0001F466", 420)
    img.alpha_composite(boy, (400 - boy.width // 2, 520))
    ph = E("\U0001F4F1", 200)
    img.alpha_composite(ph, (120, 820))
    return img.convert("RGB")


def _header():
    c = art.Canvas(800, 130, ss=2)
    c.rect((0, -60, 800, 130), "#3a7bd5", radius=50)
    c.rect((0, -60, 800, 118), "#5aa0f0", radius=50)
    for i, col in enumerate(["#ff6fb5", "#ffd21f", "#34b84a", "#ff8a1f", "#9255d6"]):
        c.circle(200 + 100 * i, 60, 16, col)
    return c.done()


def _train():
    # Fits inside the bar, which clips everything drawn on it.
    return E("\U0001F682", 54)


def _progress_bar(col):
    """A glossy bar: lighter along the top, darker along the bottom."""
    img = art.vgradient(500, 60, art.mix(col, "#ffffff", 0.35), art.mix(col, "#000000", 0.25))
    c = art.Canvas(500, 60)
    c.rect((8, 6, 492, 20), (255, 255, 255, 90), radius=7)
    img.alpha_composite(c.done())
    return img.convert("RGB")


def _flag(code):
    seq = {"ar": "SA", "de": "DE", "en": "GB", "es": "ES", "fr": "FR", "hi": "IN", "ja": "JP", "ko": "KR",
           "nl": "NL", "pt": "PT", "ru": "RU", "th": "TH", "zh": "CN"}[code]
    ch = "".join(chr(0x1F1E6 + ord(x) - ord("A")) for x in seq)
    return E(ch, 100)


def _play_button():
    c = art.Canvas(220, 220)
    c.circle(110, 114, 104, "#c0392b").circle(110, 108, 102, "#ff4d4d", outline="#ffffff", width=10)
    c.polygon([(85, 60), (165, 108), (85, 156)], "#ffffff")
    return c.done()


def _app_icon(ch, fill):
    c = art.Canvas(200, 200)
    c.rect((0, 0, 200, 200), fill, radius=44, outline="#ffffff", width=8)
    img = c.done()
    g = E(ch, 130)
    img.alpha_composite(g, ((200 - g.width) // 2, (200 - g.height) // 2))
    return img


def _glow_square(fill):
    c = art.Canvas(260, 260)
    c.rect((30, 30, 230, 230), art.rgba(fill, 200), radius=60)
    return art.soft(c.done(), 12, fill)


def _line(w):
    return _bar(w, 6, (255, 255, 255, 200), radius=3)


# Plain pictures for the sharing buttons; no network's own mark is imitated.
SOCIAL = {"facebook": ("#3b5bdb", "\U0001F44D", None), "google+": ("#e0443a", "\u2795", None),
          "rate": ("#ffb400", "\u2b50", None),
          "share": ("#2fbf4f", "\U0001F4E4", None), "twitter": ("#1d9bf0", "\U0001F426", None),
          "website": ("#7a5cff", "\U0001F310", None)}


def texture_table():
    """Relative file name -> function returning the image."""
    t = {
        "textures/misc/white_pixel.png": lambda: Image.new("RGBA", (4, 4), (255, 255, 255, 255)),
        "textures/misc/error.png": _error,
        "textures/misc/loading_bg.png": lambda: _panel(220, 220, (20, 30, 60, 220), "#ffffff", 50),
        "textures/misc/loading_top.png": _spinner_top,
        "textures/misc/header_boy.png": _header,
        "textures/splash/splash.jpg": _splash,
        "textures/download_progress_bar/red.jpg": lambda: _progress_bar("#e8333a"),
        "textures/download_progress_bar/green.jpg": lambda: _progress_bar("#34b84a"),
        "textures/download_progress_bar/train.png": _train,
        "textures/request_review/line.png": lambda: _line(600),
        "textures/icons/close_normal.png": lambda: _cross_button(100, False),
        "textures/icons/close_pressed.png": lambda: _cross_button(100, True),
        "textures/icons/home_normal.png": lambda: _disc_button(100, "#ffb347", "\U0001F3E0"),
        "textures/icons/home_pressed.png": lambda: _disc_button(100, "#ffb347", "\U0001F3E0", True),
        "textures/more_apps/bg.png": lambda: _panel(700, 1000, (255, 255, 255, 40), "#ffffff"),
        "textures/languages_screen/selected.png": lambda: _radio(True),
        "textures/languages_screen/unselect.png": lambda: _radio(False),
        "textures/languages_screen/language_normal.png": lambda: _disc_button(110, "#3a8de0", "\U0001F310"),
        "textures/languages_screen/language_pressed.png": lambda: _disc_button(110, "#3a8de0", "\U0001F310", True),
        "textures/languages_screen/strip_normal.png": lambda: _strip(False),
        "textures/languages_screen/strip_pressed.png": lambda: _strip(True),
        "textures/languages_screen/line.png": lambda: _line(300),
        "textures/languages_screen/scroll.png": lambda: _bar(30, 80, "#ffb347"),
        "textures/languages_screen/scroll_bar.png": lambda: _bar(30, 200, (255, 255, 255, 120)),
        # The language window puts it 80 right of its middle (half-width 360): wider, it sticks out.
        "textures/languages_screen/suggest_normal.png": lambda: _wide_button(250, 90, "#ffffff", False),
        "textures/languages_screen/suggest_pressed.png": lambda: _wide_button(250, 90, "#ffffff", True),
        # The review window writes "Suggest" in white on it.
        "textures/request_review/suggest_normal.png": lambda: _wide_button(300, 90, "#ff8a1f", False),
        "textures/request_review/suggest_pressed.png": lambda: _wide_button(300, 90, "#ff8a1f", True),
        "textures/contact_list/scroll.png": lambda: _bar(19, 60, "#ff8a1f"),
        "textures/contact_list/scroll_bar.png": lambda: _bar(19, 200, (255, 255, 255, 140)),
        "textures/bg.png": lambda: _panel(720, 1180, "#3a7bd5", "#ffffff"),
        # The warning box and the toast: a white card with the phone's orange rim and a soft shadow.
        "textures/misc/message_panel.png": lambda: _card(160, "#ffffff", "#ffb347", 8, 40, True),
        # Behind the review window's words, so they read on any sky.
        "textures/request_review/panel.png": lambda: _card(200, (24, 64, 140, 170), (255, 255, 255, 220), 6, 56, False),
        "textures/play_button.webp": _play_button,
        "textures/sleep/boy_asleep.png": _asleep,
        "textures/sleep/zzz.png": lambda: E("\U0001F4A4", 110),
        "textures/grownups/choice_normal.png": lambda: _choice(False),
        "textures/grownups/choice_selected.png": lambda: _choice(True),
    }
    for name, (fill, ch, text) in SOCIAL.items():
        for state in ("normal", "pressed"):
            t[f"textures/request_review/{name}_{state}.png"] = \
                (lambda f=fill, c=ch, tx=text, p=(state == "pressed"): _disc_button(100, f, c, p, tx))
    for i, (ch, fill) in enumerate([("\U0001F682", "#ff8a1f"), ("\U0001F9E9", "#3a8de0"), ("\U0001F3A8", "#34b84a"),
                                    ("\U0001F420", "#9255d6")]):
        t[f"textures/more_apps/app_icon{i + 1}.png"] = lambda c=ch, f=fill: _app_icon(c, f)
        t[f"textures/more_apps/bg{i + 1}.png"] = lambda f=fill: _glow_square(f)
    for code in "ar de en es fr hi ja ko nl pt ru th zh".split():
        t[f"textures/languages_screen/language_{code}.png"] = lambda c=code: _flag(c)
    for n in range(1, 13):
        t[f"textures/message_text/text{n}.png"] = lambda k=n: message_text_picture(k)
    for name, ch in BUBBLE_ANIMALS.items():
        t[f"textures/animal_images/{name}.webp"] = lambda c=ch: E(c, 150)
    return t


def encode(path, img):
    """The file bytes for `path`, chosen by its extension; deterministic."""
    buf = io.BytesIO()
    if path.endswith(".jpg"):
        img.convert("RGB").save(buf, "JPEG", quality=88, optimize=True)
    elif path.endswith(".webp"):
        img.save(buf, "WEBP", lossless=True, method=4)
    else:
        img.save(buf, "PNG", optimize=True)
    return buf.getvalue()


def _one(name):
    return {name: encode(name, texture_table()[name]())}


def build(inventory, out, key, jobs):
    from . import stamps
    table = texture_table()
    missing = [n for n in inventory["textures"] if n not in table]
    if missing:
        raise ValueError("no drawing for textures: " + ", ".join(missing))
    src = stamps.digest(stamps.source_hash("art", "cast", "textures"), art.font_stamp())
    items = {n: stamps.digest(src, n) for n in inventory["textures"]}
    built, total = stamps.run(out, "textures", jobs, items, _one)
    print(f"assetgen: textures: {built} of {total} rebuilt", flush=True)
