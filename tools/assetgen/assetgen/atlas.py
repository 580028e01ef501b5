"""Packs a skeleton's images into page PNGs and writes the text atlas."""
from PIL import Image

PAD = 2
MAX_PAGE = 2048


def _next_pow2(n):
    p = 16
    while p < n:
        p *= 2
    return p


def pack(images, max_size=MAX_PAGE):
    """images: dict name -> RGBA image. Returns a list of pages, each a list of (name, x, y, w, h).
    Shelf packing, tallest first; deterministic for the same input."""
    order = sorted(images, key=lambda n: (-images[n].height, -images[n].width, n))
    pages = []
    cur, shelf_y, shelf_h, x = [], 0, 0, 0
    width = min(max_size, _next_pow2(max(max(im.width for im in images.values()) + 2 * PAD,
                                          int((sum((im.width + PAD) * (im.height + PAD)
                                                   for im in images.values())) ** 0.5) + 1)))
    for name in order:
        im = images[name]
        w, h = im.width, im.height
        if w + 2 * PAD > width or h + 2 * PAD > max_size:
            raise ValueError(f"image {name} ({w}x{h}) does not fit a {max_size} page")
        if x + w + PAD > width:
            shelf_y += shelf_h + PAD
            x, shelf_h = 0, 0
        if shelf_y + PAD + h + PAD > max_size:
            pages.append(cur)
            cur, shelf_y, shelf_h, x = [], 0, 0, 0
        cur.append((name, x + PAD, shelf_y + PAD, w, h))
        x += w + PAD
        shelf_h = max(shelf_h, h + PAD)
    if cur:
        pages.append(cur)
    return pages, width


def _opaque(img):
    return img.mode == "RGB" or img.getchannel("A").getextrema()[0] == 255


def build(base_name, images):
    """Returns (atlas_text, [(page_file_name, page_image)]).
    Pictures without any transparent pixel get pages of their own, opaque throughout, so that the
    renderer can draw them (full-screen skies, backdrops) without blending."""
    groups = [{n: im for n, im in images.items() if not _opaque(im)},
              {n: im for n, im in images.items() if _opaque(im)}]
    text, out = [], []
    for opaque, group in enumerate(groups):
        if not group:
            continue
        pages, width = pack(group)
        for regions in pages:
            i = len(out)
            page_name = f"{base_name}.png" if i == 0 else f"{base_name}{i + 1}.png"
            height = _next_pow2(max(y + h for _, _, y, _, h in regions) + PAD)
            page = Image.new("RGBA", (width, height), (0, 0, 0, 255 if opaque else 0))
            text += ([""] if i else []) + [page_name, f"size: {width},{height}", "format: RGBA8888",
                                           "filter: Linear,Linear", "repeat: none"]
            for name, x, y, w, h in sorted(regions, key=lambda r: r[0]):
                page.paste(group[name].convert("RGBA"), (x, y))
                text += [name, "  rotate: false", f"  xy: {x}, {y}", f"  size: {w}, {h}", f"  orig: {w}, {h}",
                         "  offset: 0, 0", "  index: -1"]
            out.append((page_name, page))
    return "\n".join(text) + "\n", out
