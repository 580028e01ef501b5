#!/usr/bin/python3
"""Draws skeletons as the game would show them, for looking at the art without the game.

  preview.py OUT.png NAME[:SKIN[:ANIMATION[@SECONDS]]] ...   ("+" in NAME stands for a space)

Skeletons are drawn one over the other on the 800 x 1600 canvas, each at the canvas origin
(small skeletons, whose size is not the canvas, at the centre). Only what the generator writes is
handled: region attachments, bone rotate/translate/scale and slot colour/attachment keys, with
linear interpolation.
"""
import math
import pathlib
import sys

from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from assetgen import skeletons  # noqa: E402

W, H = 800, 1600


def _sample(keys, t, fields):
    if not keys or t < keys[0]["time"]:
        return None
    for k0, k1 in zip(keys, keys[1:]):
        if k0["time"] <= t < k1["time"]:
            if k0.get("curve") == "stepped":
                return [k0[f] for f in fields]
            p = (t - k0["time"]) / (k1["time"] - k0["time"])
            return [k0[f] + (k1[f] - k0[f]) * p for f in fields]
    return [keys[-1][f] for f in fields]


def _colour(hexa):
    return [int(hexa[i:i + 2], 16) / 255 for i in range(0, 8, 2)]


def pose(doc, anim, t):
    """World transforms {bone: (a, b, c, d, x, y)} and slot states [(slot, attachment, rgba)]."""
    tl = doc["animations"].get(anim, {}) if anim else {}
    world = {}
    for b in doc["bones"]:
        x, y = b.get("x", 0), b.get("y", 0)
        rot, sx, sy = b.get("rotation", 0), b.get("scaleX", 1), b.get("scaleY", 1)
        bt = tl.get("bones", {}).get(b["name"], {})
        if (v := _sample(bt.get("rotate"), t, ["angle"])) is not None:
            rot += v[0]
        if (v := _sample(bt.get("translate"), t, ["x", "y"])) is not None:
            x, y = x + v[0], y + v[1]
        if (v := _sample(bt.get("scale"), t, ["x", "y"])) is not None:
            sx, sy = sx * v[0], sy * v[1]
        r = math.radians(rot)
        la, lb, lc, ld = math.cos(r) * sx, -math.sin(r) * sy, math.sin(r) * sx, math.cos(r) * sy
        if "parent" in b:
            pa, pb, pc, pd, px, py = world[b["parent"]]
            world[b["name"]] = (pa * la + pb * lc, pa * lb + pb * ld, pc * la + pd * lc, pc * lb + pd * ld,
                                px + pa * x + pb * y, py + pc * x + pd * y)
        else:
            world[b["name"]] = (la, lb, lc, ld, x, y)
    slots = []
    for s in doc["slots"]:
        st = tl.get("slots", {}).get(s["name"], {})
        att = s.get("attachment")
        for k in st.get("attachment", []):
            if k["time"] <= t:
                att = k["name"]
        col = _colour(s.get("color", "ffffffff"))
        keys = st.get("color")
        if keys and t >= keys[0]["time"]:
            cols = [dict(time=k["time"], **dict(zip("rgba", _colour(k["color"])))) for k in keys]
            col = _sample(cols, t, list("rgba"))
        slots.append((s, att, col))
    return world, slots


def draw(canvas, sk, skin, anim, t, origin):
    doc = sk.to_json()
    world, slots = pose(doc, anim, t)
    for s, att, col in slots:
        if not att:
            continue
        a = doc["skins"].get(skin, {}).get(s["name"], {}).get(att) or doc["skins"]["default"].get(s["name"], {}).get(att)
        if not a or col[3] <= 0.01:
            continue
        img = sk.images[a.get("path", att)].resize((max(1, round(a["width"])), max(1, round(a["height"]))))
        ba, bb, bc, bd, bx, by = world[s["bone"]]
        r = math.radians(a.get("rotation", 0))
        # attachment to world: bone matrix x attachment rotation, offset by the attachment position
        m = (ba * math.cos(r) + bb * math.sin(r), -ba * math.sin(r) + bb * math.cos(r),
             bc * math.cos(r) + bd * math.sin(r), -bc * math.sin(r) + bd * math.cos(r))
        cx, cy = bx + ba * a["x"] + bb * a["y"], by + bc * a["x"] + bd * a["y"]
        # Image pixel (u, v), v down, maps to world (cx + m.(u - w/2, h/2 - v)); PIL wants the inverse,
        # from canvas pixels (X, Y = H - y) back to image pixels.
        det = m[0] * m[3] - m[1] * m[2]
        if abs(det) < 1e-6:
            continue
        ia, ib, ic, id_ = m[3] / det, -m[1] / det, -m[2] / det, m[0] / det
        ox, oy = origin
        # world x = X - ox ; world y = (H - Y) - oy
        # local lx = ia*(wx-cx) + ib*(wy-cy); ly = ic*(wx-cx) + id*(wy-cy); u = lx + w/2; v = h/2 - ly
        w, h = img.width, img.height
        k0 = -ox - cx
        k1 = H - oy - cy
        coeffs = (ia, -ib, ia * k0 + ib * k1 + w / 2,
                  -ic, id_, -(ic * k0 + id_ * k1) + h / 2)
        img = img.convert("RGBA")
        if col != [1, 1, 1, 1]:
            bands = [b.point(lambda v, f=f: int(v * f)) for b, f in zip(img.split(), col)]
            img = Image.merge("RGBA", bands)
        layer = img.transform((W, H), Image.AFFINE, coeffs, resample=Image.BILINEAR)
        canvas.alpha_composite(layer)


def main(argv):
    out, layers = argv[0], argv[1:]
    canvas = Image.new("RGBA", (W, H), (40, 40, 40, 255))
    b = skeletons.builders()
    for layer in layers:
        name, _, rest = layer.replace("+", " ").partition(":")
        skin, _, anim = rest.partition(":")
        anim, _, t = anim.partition("@")
        sk = b[name]()
        origin = (0, 0) if (sk.width, sk.height) == (W, H) else (W / 2, H / 2)
        draw(canvas, sk, skin or "default", anim or None, float(t or 0), origin)
    canvas.convert("RGB").save(out)


if __name__ == "__main__":
    main(sys.argv[1:])
