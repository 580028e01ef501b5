"""Shorthands for building skeletons out of pictures: a bone, a slot and a region in one call."""
from . import art


def part(sk, slot, img, x=0, y=0, parent="root", bone=None, key=None, img_key=None, w=None, h=None,
         skin="default", scale=1.0, color=None, rotation=0, setup=True, slot_color=None, additive=False):
    """Adds `img` (a PIL image) as the attachment `key` of slot `slot`.
    Without `bone` a new bone named after the slot is made at (x, y) under `parent` and the picture is
    centred on it; with an existing `bone` the picture sits at (x, y) in that bone's space."""
    img_key = img_key or key or slot
    key = key or slot
    if img is not None:
        sk.image(img_key, img)
    if bone is None:
        bone = sk.bone(slot, parent, x, y)
        x = y = 0
    if slot not in sk.slot_names:
        sk.slot(slot, bone, key if setup else None, color=slot_color, additive=additive)
    sk.region(slot, img_key, x, y, w=w, h=h, rotation=rotation, skin=skin, name=key, color=color, scale=scale)
    return bone


# How far a full-screen picture reaches past the design canvas (design units) so that it fills a window
# of any shape: the sides of a sideways tablet, above and below a 9:21 phone.
BLEED_SIDE = 1000
BLEED_END = 600


def fill(sk, slot, color, box, skin="default"):
    """A slot of one flat colour over the design box (x0, y0, x1, y1), y up: the parts of a screen's
    background that lie past the canvas."""
    x0, y0, x1, y1 = box
    key = f"fill_{art.hexcolor(color)}"
    part(sk, slot, art.vgradient(4, 4, color, color), (x0 + x1) / 2, (y0 + y1) / 2, key=key, img_key=key,
         w=x1 - x0, h=y1 - y0, skin=skin)


def bleed_frame(sk, color, skin="default"):
    """Flat colour all around the canvas, drawn behind what is slotted after it."""
    s, e = BLEED_SIDE, BLEED_END
    fill(sk, "bleed_left", color, (-s, -e, 0, 1600 + e), skin)
    fill(sk, "bleed_right", color, (800, -e, 800 + s, 1600 + e), skin)
    fill(sk, "bleed_top", color, (0, 1600, 800, 1600 + e), skin)
    fill(sk, "bleed_bottom", color, (0, -e, 800, 0), skin)


def disc_icon(ch, size, fill, ring="#ffffff", ring_w=8, inner=0.66):
    return art.on_disc(art.emoji(ch, int(size * inner)), size, fill, ring=ring, ring_w=ring_w, inner=inner)


def glow(size, color, alpha=160):
    """A soft round glow, for highlights behind things."""
    c = art.Canvas(size, size)
    c.circle(size / 2, size / 2, size * 0.32, art.rgba(color, alpha))
    return art.soft(c.done(), size * 0.09, color)


def sparkle(size, color="#fff7a8"):
    c = art.Canvas(size, size)
    c.star(size / 2, size / 2, size / 2 - 1, color, points=4, inner=0.3)
    return c.done()


def rounded_panel(sk, slot, img, x=0, y=0, parent="root", bone=None, band=None, skin="default"):
    """A big rounded panel as three slots on one bone: the opaque middle rows (drawn without
    blending, as they hide what is under them) under `slot`, the rows with the rounded corners
    under slot + "_top" and slot + "_bottom". Pictures that are not opaque in the middle stay whole."""
    band = band or img.height // 8
    middle = img.crop((0, band, img.width, img.height - band))
    if middle.getchannel("A").getextrema()[0] < 255:
        return part(sk, slot, img, x, y, parent=parent, bone=bone, skin=skin)
    if bone is None:
        bone = sk.bone(slot, parent, x, y)
        x = y = 0
    h = img.height
    part(sk, slot + "_top", img.crop((0, 0, img.width, band)), x, y + (h - band) / 2, bone=bone, skin=skin)
    part(sk, slot, middle, x, y, bone=bone, skin=skin)
    part(sk, slot + "_bottom", img.crop((0, h - band, img.width, h)), x, y - (h - band) / 2, bone=bone, skin=skin)
    return bone
