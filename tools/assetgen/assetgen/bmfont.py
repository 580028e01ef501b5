"""Bitmap fonts in the text ".fnt" format with PNG pages, drawn from outline fonts with Pillow.

Each character comes from the first font of the chain whose character map holds it, as the engine's
system-font fallback picks them. Glyphs are drawn one by one without shaping: the bitmap-font label
places them one after another, and the measuring helpers only need their advances.
"""
import io

from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

PAGE_WIDTH = 1024
PAGE_MAX_HEIGHT = 1024
SPACING = 2  # empty pixels around each glyph, so neighbours never bleed into a sampled quad


class Chain:
    """Outline fonts tried in order for each character."""

    def __init__(self, paths, size):
        self.size = size
        self.fonts = []
        for path in paths:
            index = 0  # the first face of a collection, as the engine opens it
            cmap = TTFont(path, fontNumber=index, lazy=True).getBestCmap() if path.endswith(".ttc") else \
                TTFont(path, lazy=True).getBestCmap()
            face = ImageFont.truetype(path, size, index=index, layout_engine=ImageFont.Layout.BASIC)
            self.fonts.append((face, set(cmap)))

    def font_for(self, ch):
        for face, cmap in self.fonts:
            if ord(ch) in cmap:
                return face
        return None


def _glyph(face, ch):
    """(image or None, x offset from the pen, top relative to the baseline, advance)."""
    x0, y0, x1, y1 = face.getbbox(ch, anchor="ls")
    advance = int(round(face.getlength(ch)))
    w, h = x1 - x0, y1 - y0
    if w <= 0 or h <= 0:
        return None, 0, 0, advance
    img = Image.new("L", (w, h), 0)
    ImageDraw.Draw(img).text((-x0, -y0), ch, fill=255, font=face, anchor="ls")
    ink = img.getbbox()
    if not ink:
        return None, 0, 0, advance
    return img.crop(ink), x0 + ink[0], y0 + ink[1], advance


def _pack(sizes):
    """Shelf packing of (w, h) boxes, tallest first: {index: (page, x, y)} and each page's height."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    places, heights = {}, [0]
    x = y = shelf = SPACING
    for i in order:
        w, h = sizes[i]
        if x + w + SPACING > PAGE_WIDTH:
            x, y, shelf = SPACING, y + shelf + SPACING, 0
        if y + h + SPACING > PAGE_MAX_HEIGHT:
            heights.append(0)
            x = y = SPACING
            shelf = 0
        places[i] = (len(heights) - 1, x, y)
        x += w + SPACING
        shelf = max(shelf, h)
        heights[-1] = max(heights[-1], y + h + SPACING)
    return places, heights


def make(chain, chars, face_name, page_stem):
    """Returns {file name: bytes}: the .fnt text under page_stem + ".fnt" and its page images."""
    chars = sorted(set(chars), key=ord)
    missing = [c for c in chars if chain.font_for(c) is None]
    if missing:
        raise ValueError(f"no font of the chain holds {''.join(missing)!r}")
    used = {id(chain.font_for(c)): chain.font_for(c) for c in chars}
    base = max(f.getmetrics()[0] for f in used.values())
    line_height = max(sum(f.getmetrics()) for f in used.values())

    glyphs = [(c,) + _glyph(chain.font_for(c), c) for c in chars]
    drawn = [i for i, g in enumerate(glyphs) if g[1] is not None]
    places, heights = _pack([glyphs[i][1].size for i in drawn])
    pages = [Image.new("LA", (PAGE_WIDTH, (h + 3) // 4 * 4), (255, 0)) for h in heights]
    where = {}
    for slot, i in enumerate(drawn):
        page, x, y = places[slot]
        img = glyphs[i][1]
        pages[page].paste(Image.merge("LA", (Image.new("L", img.size, 255), img)), (x, y))
        where[i] = (page, x, y, img.size[0], img.size[1])

    page_files = [f"{page_stem}_{n}.png" for n in range(len(pages))]
    lines = [
        f'info face="{face_name}" size={chain.size} bold=0 italic=0 charset="" unicode=1 stretchH=100 '
        f"smooth=1 aa=1 padding=0,0,0,0 spacing={SPACING},{SPACING}",
        f"common lineHeight={line_height} base={base} scaleW={PAGE_WIDTH} "
        f"scaleH={max(p.size[1] for p in pages)} pages={len(pages)} packed=0",
    ]
    lines += [f'page id={n} file="{name}"' for n, name in enumerate(page_files)]
    lines.append(f"chars count={len(glyphs)}")
    for i, (c, _img, xoff, top, advance) in enumerate(glyphs):
        page, x, y, w, h = where.get(i, (0, 0, 0, 0, 0))
        lines.append(f"char id={ord(c)} x={x} y={y} width={w} height={h} xoffset={xoff} "
                     f"yoffset={base + top if w else 0} xadvance={advance} page={page} chnl=15")
    files = {f"{page_stem}.fnt": ("\n".join(lines) + "\n").encode("utf-8")}
    for name, img in zip(page_files, pages):
        buf = io.BytesIO()
        img.convert("RGBA").save(buf, "PNG", optimize=True)
        files[name] = buf.getvalue()
    return files
