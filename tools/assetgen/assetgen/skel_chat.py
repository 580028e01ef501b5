"""Skeletons of the chat screen: the chat, its frame, the message keypad, stickers and avatars."""
from . import art, motion as mo
from .cast import CHARACTERS, PASTELS
from .parts import disc_icon, part, rounded_panel, sparkle
from .spine import Skeleton
from .textures import message_text_picture

E = art.emoji

STICKERS = {
    "message_style1": ["\U0001F600", "\U0001F602", "\U0001F60D", "\U0001F60E", "\U0001F973", "\U0001F61C",
                       "\U0001F917", "\U0001F634"],
    "message_style2": ["\U0001F382", "\U0001F436", "\U0001F308", "\u26bd", "\U0001F366", "\U0001F697",
                       "\U0001F388", "\u2b50"],
}
CHAT_SLOTS = {"massage1": (300, 1310), "massage2": (560, 1145), "massage3": (300, 975), "massage4": (560, 810),
              "gigi2": (95, 1310), "gigi3": (95, 975)}


def chat_screen():
    sk = Skeleton("chat_screen")
    sk.skin("boy")
    c = art.Canvas(740, 720)
    c.rect((0, 0, 740, 720), "#fdfcf6", radius=50)
    for i in range(6):
        c.circle(60 + 125 * i, 690, 12, "#e8eefc")
    rounded_panel(sk, "panel", c.done(), 400, 1080, skin="boy")
    holder = art.Canvas(120, 80)
    holder.rect((0, 0, 120, 80), (200, 210, 230, 90), radius=30)
    sk.image("placeholder", holder.done())
    for name, (x, y) in CHAT_SLOTS.items():
        sk.bone(name, "root", x, y)
        part(sk, name, None, bone=name, key="placeholder")
    a = sk.animation("chat_start")
    mo.pop_in(a, "gigi2", 0.0, 0.4)
    mo.pop_in(a, "massage1", 0.15, 0.45)
    a = sk.animation("message_user_start")
    a.translate("massage2", [(0, 0, -500), (0.45, 0, 0)])
    a.scale("massage2", [(0, 0.3, 0.3), (0.35, 1.12, 1.12), (0.5, 1, 1)])
    a = sk.animation("message_user")
    a.translate("massage4", [(0, 0, -400), (0.45, 0, 0)])
    a.scale("massage4", [(0, 0.3, 0.3), (0.35, 1.12, 1.12), (0.5, 1, 1)])
    a = sk.animation("message_app")
    dy = CHAT_SLOTS["massage4"][1] - CHAT_SLOTS["massage2"][1]
    a.scale("massage4", [(0, 0, 0)], curve="stepped")
    a.scale("massage2", [(0, 1, 1)], curve="stepped")
    a.translate("massage2", [(0, 0, dy), (0.3, 0, 0)])
    mo.pop_in(a, "gigi3", 0.1, 0.35)
    mo.pop_in(a, "massage3", 0.25, 0.45)
    return sk


def chat_screen_bg():
    sk = Skeleton("chat_screen_bg")
    sk.skin("boy")
    c = art.Canvas(800, 800, ss=2)
    c.rect((10, 10, 790, 790), None, radius=60, outline="#ff8fab", width=22)
    c.rect((26, 26, 774, 774), None, radius=48, outline="#ffffff", width=6)
    part(sk, "frame", c.done(), 400, 1080, skin="boy")
    part(sk, "star_l", E("\u2b50", 80), 40, 1450)
    part(sk, "star_r", E("\U0001F31F", 80), 760, 1450)
    return sk


def _page_layout(page):
    """Key numbers and their offsets from the page centre."""
    if page in (0, 3):
        xs = [-250, -85, 85, 250]
    else:
        xs = [-200, 0, 200]
    n = len(xs)
    first = 8 * page + 1
    return [(first + i, xs[i % n], 95 if i < n else -95) for i in range(2 * n)]


def _key_face(page, index):
    c = art.Canvas(150, 150)
    c.rect((4, 8, 146, 146), "#d0d8ea", radius=30).rect((4, 0, 146, 138), "#ffffff", radius=30)
    img = c.done()
    if page in (0, 3):
        pic = E(STICKERS["message_style1" if page == 0 else "message_style2"][index], 104)
    else:
        pic = message_text_picture(index + 1 + (6 if page == 2 else 0))
        pic.thumbnail((136, 110))
    img.alpha_composite(pic, ((150 - pic.width) // 2, (140 - pic.height) // 2))
    return img


def _arrow(flip, pressed=False):
    c = art.Canvas(80, 150)
    col = "#ffb347" if not pressed else "#ffe0a8"
    c.polygon([(12, 10), (70, 75), (12, 140)], col, outline="#ffffff", width=6)
    img = c.done()
    return img.transpose(art.Image.FLIP_LEFT_RIGHT) if flip else img


def message_keypad():
    sk = Skeleton("message_keypad")
    c = art.Canvas(800, 430)
    c.rect((0, 0, 800, 460), "#7fc8ff", radius=50).rect((12, 12, 788, 460), "#c9e8ff", radius=42)
    rounded_panel(sk, "panel", c.done(), 400, 215)
    pages = []
    for p in range(4):
        pb = sk.bone(f"page{p + 1}", "root", 400, 240, )
        pages.append(pb)
        for i, (k, dx, dy) in enumerate(_page_layout(p)):
            b = sk.bone(f"key{k}", pb, dx, dy)
            sk.image(f"face{k}", _key_face(p, i))
            sk.slot(f"key{k}", b, f"face{k}" if p == 0 else None)
            sk.region(f"key{k}", f"face{k}", name=f"face{k}")
    sk.bone("next", "root", 758, 240)
    sk.bone("previous", "root", 42, 240)
    part(sk, "next_normal", _arrow(False), bone="next")
    part(sk, "next_hide", _arrow(False, True), bone="next", setup=False)
    part(sk, "next_normal2", _arrow(True), bone="previous")
    part(sk, "next_hide2", _arrow(True, True), bone="previous", setup=False)

    def keys_of(p):
        return [f"key{k}" for k, _, _ in _page_layout(p)]

    def show_only(a, visible, t=0):
        for p in range(4):
            for s in keys_of(p):
                a.attachment(s, [(t, s.replace("key", "face") if p in visible else None)])

    def place(a, offsets, t0=0, t1=None):
        for p in range(4):
            x0 = offsets[p][0]
            keys = [(t0, x0, 0)]
            if t1 is not None:
                keys.append((t1, x0 if offsets[p][1] is None else offsets[p][1], 0))
            a.translate(f"page{p + 1}", keys)

    a = sk.animation("keypad1_sart")
    show_only(a, {0})
    place(a, {p: (0 if p == 0 else 900, None) for p in range(4)})
    for i, s in enumerate(keys_of(0)):
        mo.pop_in(a, s, 0.08 * i, 0.35)
    mo.pop_in(a, "next", 0.5, 0.3)
    mo.pop_in(a, "previous", 0.5, 0.3)
    for p in range(4):
        a = sk.animation(f"keypad{p + 1}_default")
        show_only(a, {p})
        place(a, {q: (0 if q == p else 900, None) for q in range(4)})
        for i, s in enumerate(keys_of(p)):
            t = 0.2 * i
            a.translate(s, [(0, 0, 0), (t, 0, 0), (t + 0.2, 0, 10), (t + 0.4, 0, 0), (2.4, 0, 0)])
        a.translate("next", [(0, 0, 0), (0.6, 10, 0), (1.2, 0, 0), (2.4, 0, 0)])
        a.translate("previous", [(0, 0, 0), (1.2, 0, 0), (1.8, -10, 0), (2.4, 0, 0)])
    for t in range(4):  # keypad<t+1>_next slides page t-1 out to the left and page t in
        src = (t - 1) % 4
        a = sk.animation(f"keypad{t + 1}_next")
        show_only(a, {src, t})
        show_only(a, {t}, 0.4)
        offs = {q: (900, None) for q in range(4)}
        offs[src], offs[t] = (0, -900), (900, 0)
        place(a, offs, 0, 0.4)
        a.attachment("next_hide", [(0, "next_hide"), (0.4, None)])
    for s in range(4):  # keypad<s+1>_previous slides page s out to the right and page s-1 in
        dst = (s - 1) % 4
        a = sk.animation(f"keypad{s + 1}_previous")
        show_only(a, {s, dst})
        show_only(a, {dst}, 0.4)
        offs = {q: (900, None) for q in range(4)}
        offs[s], offs[dst] = (0, 900), (-900, 0)
        place(a, offs, 0, 0.4)
        a.attachment("next_hide2", [(0, "next_hide2"), (0.4, None)])
    return sk


STICKER_MOVES = ["bounce", "spin", "pulse", "wobble", "jump", "shake", "swing", "float"]


def sticker(name):
    sk = Skeleton(name, 200, 200)
    suffix = "_defualt" if name == "message_style1" else "_default"
    sk.bone("sticker", "root", 0, 0)
    sk.slot("sticker", "sticker", "sticker")
    b = sk.bone("sparkle", "root", 62, 62)
    part(sk, "sparkle", sparkle(46), bone=b)
    for i, ch in enumerate(STICKERS[name]):
        skin = sk.skin(f"key{i + 1}")
        sk.image(f"sticker{i + 1}", E(ch, 170))
        sk.region("sticker", f"sticker{i + 1}", skin=skin, name="sticker")
        a = sk.animation(f"key{i + 1}{suffix}")
        move = STICKER_MOVES[i]
        if move == "bounce":
            a.translate("sticker", [(0, 0, 0), (0.3, 0, 30), (0.6, 0, 0), (1.2, 0, 0)])
            a.scale("sticker", [(0, 1, 1), (0.6, 1.1, 0.9), (0.75, 1, 1), (1.2, 1, 1)])
        elif move == "spin":
            a.rotate("sticker", [(0, 0), (0.4, -120), (0.8, -240), (1.2, -360)], curve=None)
        elif move == "pulse":
            mo.pulse(a, "sticker", 1.15, 0.8)
        elif move == "wobble":
            mo.sway(a, "sticker", 12, 1.0)
        elif move == "jump":
            a.translate("sticker", [(0, 0, 0), (0.25, 0, 45), (0.5, 0, 0), (1.0, 0, 0)])
            a.rotate("sticker", [(0, 0), (0.5, 0), (0.7, 8), (0.9, -8), (1.0, 0)])
        elif move == "shake":
            a.translate("sticker", [(0, 0, 0), (0.1, -10, 0), (0.2, 10, 0), (0.3, -10, 0), (0.4, 0, 0), (1.2, 0, 0)])
        elif move == "swing":
            mo.sway(a, "sticker", 20, 1.6)
        else:
            mo.bob(a, "sticker", 20, 1.6)
        a.rotate("sparkle", [(0, 0), (0.6, 90), (1.2, 180)], curve=None)
        a.color("sparkle", [(0, "ffffff00"), (0.3, "ffffffff"), (0.9, "ffffffff"), (1.2, "ffffff00")])
    return sk


def message_character():
    sk = Skeleton("message_character", 130, 130)
    sk.bone("avatar", "root", 0, 0)
    sk.slot("avatar", "avatar", "avatar")
    for i, (skin, ch, col, *_r) in enumerate(CHARACTERS):
        s = sk.skin(f"character{i + 1}")
        sk.image(f"avatar{i + 1}", disc_icon(ch, 120, col, ring="#ffffff", ring_w=6, inner=0.8))
        sk.region("avatar", f"avatar{i + 1}", skin=s, name="avatar")
    return sk


__all__ = ["chat_screen", "chat_screen_bg", "message_keypad", "sticker", "message_character", "PASTELS"]
