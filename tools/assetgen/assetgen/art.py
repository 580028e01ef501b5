"""Drawing helpers: emoji glyphs, anti-aliased flat shapes, text pictures."""
import functools
import math

from PIL import Image, ImageDraw, ImageFilter, ImageFont

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SS = 4  # supersampling factor of the shape drawings


def font_stamp():
    """Identifies the installed fonts the drawings use, so that a font update redraws them."""
    import os
    return [(f, os.stat(f).st_size, os.stat(f).st_mtime_ns) for f in (EMOJI_FONT, BOLD_FONT)]


def rgba(c, a=255):
    """'#rrggbb' or (r, g, b[, a]) -> (r, g, b, a)."""
    if isinstance(c, str):
        c = c.lstrip("#")
        return (int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16), int(c[6:8], 16) if len(c) == 8 else a)
    return tuple(c) if len(c) == 4 else (c[0], c[1], c[2], a)


def hexcolor(c, a=255):
    r, g, b, al = rgba(c, a)
    return f"{r:02x}{g:02x}{b:02x}{al:02x}"


def mix(c1, c2, t):
    a, b = rgba(c1), rgba(c2)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


@functools.lru_cache(maxsize=None)
def _emoji_font():
    return ImageFont.truetype(EMOJI_FONT, 109)


@functools.lru_cache(maxsize=512)
def _emoji_raw(ch):
    im = Image.new("RGBA", (180, 160), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((10, 10), ch, font=_emoji_font(), embedded_color=True)
    box = im.getbbox()
    if box is None:
        raise ValueError(f"no glyph for {ch!r}")
    return _unpremultiply(im.crop(box))


def _unpremultiply(im):
    """Drawing the colour glyph onto transparent black leaves its edge pixels darkened by their own
    alpha, which shows as a grey dotted rim once the glyph is scaled up; divide the alpha back out."""
    import numpy as np
    px = np.asarray(im, dtype=np.float32).copy()
    a = px[..., 3:4]
    px[..., :3] = np.where(a > 0, np.clip(px[..., :3] * 255.0 / np.maximum(a, 1.0), 0, 255), 0)
    return Image.fromarray(np.rint(px).astype(np.uint8), "RGBA")


def emoji(ch, size, flip=False):
    """The emoji glyph scaled so that its longer side is `size` pixels."""
    im = _emoji_raw(ch)
    f = size / max(im.width, im.height)
    out = im.resize((max(1, round(im.width * f)), max(1, round(im.height * f))), Image.LANCZOS)
    return out.transpose(Image.FLIP_LEFT_RIGHT) if flip else out


class Canvas:
    """A supersampled RGBA drawing surface; `done()` returns the downsampled image."""

    def __init__(self, w, h, bg=(0, 0, 0, 0), ss=SS):
        self.w, self.h, self.ss = int(w), int(h), ss
        self.im = Image.new("RGBA", (self.w * ss, self.h * ss), rgba(bg) if bg else (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.im)

    def _b(self, box):
        return [v * self.ss for v in box]

    def _paint(self, pts, colours, width, fn):
        """Runs fn(draw, shift) where shift maps supersampled points into the drawing surface.
        ImageDraw replaces pixels, so a see-through colour over something drawn earlier would punch
        a hole; such shapes are drawn on a layer and laid over instead. Alpha 0 still punches."""
        if all(c is None or c[3] in (0, 255) for c in colours):
            fn(self.d, lambda p: p)
            return
        pad = int(width) + 2
        x0 = max(0, int(min(p[0] for p in pts)) - pad)
        y0 = max(0, int(min(p[1] for p in pts)) - pad)
        x1 = min(self.im.width, int(max(p[0] for p in pts)) + pad + 1)
        y1 = min(self.im.height, int(max(p[1] for p in pts)) + pad + 1)
        if x1 <= x0 or y1 <= y0:
            return
        layer = Image.new("RGBA", (x1 - x0, y1 - y0), (0, 0, 0, 0))
        fn(ImageDraw.Draw(layer), lambda p: (p[0] - x0, p[1] - y0))
        self.im.alpha_composite(layer, (x0, y0))

    def ellipse(self, box, fill, outline=None, width=0):
        b = self._b(box)
        f, o, w = rgba(fill) if fill else None, rgba(outline) if outline else None, int(width * self.ss)
        self._paint([b[:2], b[2:]], [f, o], w,
                    lambda d, sh: d.ellipse([*sh(b[:2]), *sh(b[2:])], fill=f, outline=o, width=w))
        return self

    def circle(self, cx, cy, r, fill, outline=None, width=0):
        return self.ellipse((cx - r, cy - r, cx + r, cy + r), fill, outline, width)

    def rect(self, box, fill, radius=0, outline=None, width=0):
        b = self._b(box)
        f, o, w = rgba(fill) if fill else None, rgba(outline) if outline else None, int(width * self.ss)
        self._paint([b[:2], b[2:]], [f, o], w,
                    lambda d, sh: d.rounded_rectangle([*sh(b[:2]), *sh(b[2:])], radius=radius * self.ss, fill=f,
                                                      outline=o, width=w))
        return self

    def polygon(self, pts, fill, outline=None, width=0):
        p = [(x * self.ss, y * self.ss) for x, y in pts]
        f = rgba(fill)
        self._paint(p, [f], 0, lambda d, sh: d.polygon([sh(q) for q in p], fill=f))
        if outline and width:
            self.line(pts + [pts[0]], outline, width)
        return self

    def line(self, pts, fill, width):
        p = [(x * self.ss, y * self.ss) for x, y in pts]
        f, w = rgba(fill), int(width * self.ss)
        self._paint(p, [f], w, lambda d, sh: d.line([sh(q) for q in p], fill=f, width=w, joint="curve"))
        return self

    def star(self, cx, cy, r, fill, points=5, inner=0.45, rot=-90):
        pts = []
        for i in range(points * 2):
            rr = r if i % 2 == 0 else r * inner
            a = math.radians(rot + i * 180 / points)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        return self.polygon(pts, fill)

    def heart(self, cx, cy, r, fill):
        pts = []
        for i in range(120):
            t = 2 * math.pi * i / 120
            x = 16 * math.sin(t) ** 3
            y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
            pts.append((cx + x * r / 17, cy - y * r / 17))
        return self.polygon(pts, fill)

    def paste(self, img, x, y):
        """Paste a normal-resolution image with its top-left at (x, y)."""
        big = img.resize((img.width * self.ss, img.height * self.ss), Image.LANCZOS)
        self.im.alpha_composite(big, (int(x * self.ss), int(y * self.ss)))
        return self

    def text(self, xy, s, size, fill, font=BOLD_FONT, anchor="mm", stroke=0, stroke_fill=None):
        f = ImageFont.truetype(font, int(size * self.ss))
        self.d.text((xy[0] * self.ss, xy[1] * self.ss), s, font=f, fill=rgba(fill), anchor=anchor,
                    stroke_width=int(stroke * self.ss), stroke_fill=rgba(stroke_fill) if stroke_fill else None)
        return self

    def done(self):
        return self.im.resize((self.w, self.h), Image.LANCZOS)


def vgradient(w, h, top, bottom):
    """Vertical gradient from `top` to `bottom`."""
    col = Image.new("RGBA", (1, h))
    for y in range(h):
        col.putpixel((0, y), mix(top, bottom, y / max(1, h - 1)))
    return col.resize((w, h))


def soft(img, radius, color):
    """The image's shape blurred, in one colour. Only alpha is blurred: blurring colour as well would
    pull in the black of the transparent pixels around the shape and darken its rim."""
    out = Image.new("RGBA", img.size, rgba(color, 255))
    out.putalpha(img.getchannel("A").filter(ImageFilter.GaussianBlur(radius)))
    return out


def shadowed(img, offset=6, blur=6, alpha=70):
    """The image over a soft drop shadow, grown by the shadow's reach."""
    pad = offset + blur * 2
    out = Image.new("RGBA", (img.width + pad * 2, img.height + pad * 2), (0, 0, 0, 0))
    sh = Image.new("RGBA", img.size, (0, 0, 0, 0))
    sh.putalpha(img.getchannel("A").point(lambda a: a * alpha // 255))
    out.alpha_composite(sh, (pad + offset, pad + offset))
    out = out.filter(ImageFilter.GaussianBlur(blur))
    out.alpha_composite(img, (pad, pad))
    return out


def on_disc(img, size, fill, ring=None, ring_w=0, inner=0.72):
    """An emoji or picture centred on a round coloured disc: the look of the phone's icons."""
    c = Canvas(size, size)
    c.circle(size / 2, size / 2, size / 2 - 1 - ring_w / 2, fill, outline=ring, width=ring_w)
    c = c.done()
    s = int(size * inner)
    pic = img.copy()
    pic.thumbnail((s, s), Image.LANCZOS)
    c.alpha_composite(pic, ((size - pic.width) // 2, (size - pic.height) // 2))
    return c


def tint(img, color):
    """Multiply an image by a colour (keeps alpha)."""
    r, g, b, a = rgba(color)
    px = img.convert("RGBA")
    ch = px.split()
    return Image.merge("RGBA", (ch[0].point(lambda v: v * r // 255), ch[1].point(lambda v: v * g // 255),
                                ch[2].point(lambda v: v * b // 255), ch[3].point(lambda v: v * a // 255)))
