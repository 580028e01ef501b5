"""Packs a skeleton's images into page PNGs and writes the text atlas. Pages are cut to what
their regions fill: decoded, a page takes its width times its height times four bytes."""
from PIL import Image

PAD = 2
MAX_PAGE = 2048


def _shelves(images, order, width, max_size):
    """Shelf packing of `order` into pages `width` wide and at most `max_size` high: a list of
    pages, each a list of (name, x, y, w, h); None when an image is wider than the page."""
    pages = []
    cur, shelf_y, shelf_h, x = [], 0, 0, 0
    for name in order:
        im = images[name]
        w, h = im.width, im.height
        if w + 2 * PAD > width or h + 2 * PAD > max_size:
            return None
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
    return pages


def page_size(regions):
    """The page holds its regions and the padding after them, and nothing more."""
    return (max(x + w for _, x, _, w, _ in regions) + PAD, max(y + h for _, _, y, _, h in regions) + PAD)


def pack(images, max_size=MAX_PAGE):
    """images: dict name -> RGBA image. Returns a list of pages, each a list of (name, x, y, w, h).
    Shelf packing, tallest first, on the shelf width (a multiple of 32 up to max_size) whose pages
    take the fewest pixels, then the fewest pages, then the narrowest. Deterministic for the same
    input."""
    order = sorted(images, key=lambda n: (-images[n].height, -images[n].width, n))
    widest = max(images[n].width for n in order) + 2 * PAD
    best = None
    for width in sorted(set(range((widest + 31) // 32 * 32, max_size + 1, 32)) | {max_size}):
        pages = _shelves(images, order, width, max_size)
        if pages is None:
            continue
        sizes = [page_size(regions) for regions in pages]
        cost = (sum(w * h for w, h in sizes), len(pages), width)
        if best is None or cost < best[0]:
            best = (cost, pages)
    if best is None:
        name = next(n for n in order if images[n].width + 2 * PAD > max_size or images[n].height + 2 * PAD > max_size)
        raise ValueError(f"image {name} ({images[name].width}x{images[name].height}) does not fit a {max_size} page")
    return best[1]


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
        for regions in pack(group):
            i = len(out)
            page_name = f"{base_name}.png" if i == 0 else f"{base_name}{i + 1}.png"
            width, height = page_size(regions)
            # A page without transparency is stored without an alpha channel.
            mode = "RGB" if opaque else "RGBA"
            page = Image.new(mode, (width, height), (0, 0, 0) if opaque else (0, 0, 0, 0))
            text += ([""] if i else []) + [page_name, f"size: {width},{height}", f"format: {'RGB888' if opaque else 'RGBA8888'}",
                                           "filter: Linear,Linear", "repeat: none"]
            for name, x, y, w, h in sorted(regions, key=lambda r: r[0]):
                page.paste(group[name].convert(mode), (x, y))
                text += [name, "  rotate: false", f"  xy: {x}, {y}", f"  size: {w}, {h}", f"  orig: {w}, {h}",
                         "  offset: 0, 0", "  index: -1"]
            out.append((page_name, page))
    return "\n".join(text) + "\n", out
