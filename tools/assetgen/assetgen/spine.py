"""Skeleton documents in the 2.1-generation JSON layout, built in design units.

Coordinates are those of the 800 x 1600 portrait design canvas, y up, origin at
the bottom-left, so a skeleton node placed at a screen layer's origin lines up
with the layout of the screens.
"""
import hashlib
import json

EASE = [0.42, 0.0, 0.58, 1.0]


def _num(v):
    v = round(float(v), 3)
    return int(v) if v == int(v) else v


class Animation:
    def __init__(self):
        self.bones = {}
        self.slots = {}
        self.draw_order = []
        self.events = []

    def _bone(self, bone, kind, keys):
        self.bones.setdefault(bone, {}).setdefault(kind, []).extend(keys)
        return self

    @staticmethod
    def _curve(entry, curve):
        if curve == "stepped":
            entry["curve"] = "stepped"
        elif curve == "ease":
            entry["curve"] = list(EASE)
        elif isinstance(curve, (list, tuple)):
            entry["curve"] = [_num(c) for c in curve]
        return entry

    def rotate(self, bone, keys, curve="ease"):
        """keys: (time, degrees counter-clockwise, added to the setup rotation)."""
        return self._bone(bone, "rotate", [self._curve({"time": _num(t), "angle": _num(a)}, curve)
                                           for t, a in keys])

    def translate(self, bone, keys, curve="ease"):
        return self._bone(bone, "translate", [self._curve({"time": _num(t), "x": _num(x), "y": _num(y)}, curve)
                                              for t, x, y in keys])

    def scale(self, bone, keys, curve="ease"):
        return self._bone(bone, "scale", [self._curve({"time": _num(t), "x": _num(x), "y": _num(y)}, curve)
                                          for t, x, y in keys])

    def color(self, slot, keys, curve=None):
        self.slots.setdefault(slot, {}).setdefault("color", []).extend(
            self._curve({"time": _num(t), "color": c}, curve) for t, c in keys)
        return self

    def attachment(self, slot, keys):
        self.slots.setdefault(slot, {}).setdefault("attachment", []).extend(
            {"time": _num(t), "name": n} for t, n in keys)
        return self

    def duration(self):
        times = [0.0]
        for tl in self.bones.values():
            for keys in tl.values():
                times += [k["time"] for k in keys]
        for tl in self.slots.values():
            for keys in tl.values():
                times += [k["time"] for k in keys]
        return max(times)

    @staticmethod
    def _keys(keys, where):
        """Sorted by time; a repeated key at the same time and value is dropped. Two different values
        at one time would leave the runtime to pick one, so that is refused."""
        out = []
        for k in sorted(keys, key=lambda e: e["time"]):
            if out and out[-1]["time"] == k["time"]:
                same = {n: v for n, v in out[-1].items() if n != "curve"} == {n: v for n, v in k.items() if n != "curve"}
                if not same:
                    raise ValueError(f"{where}: two different keys at time {k['time']}")
                out[-1] = k
            else:
                out.append(k)
        return out

    def to_json(self, where="animation"):
        out = {}
        if self.bones:
            out["bones"] = {b: {k: self._keys(v, f"{where} bone {b} {k}") for k, v in tl.items()}
                            for b, tl in self.bones.items()}
        if self.slots:
            out["slots"] = {s: {k: self._keys(v, f"{where} slot {s} {k}") for k, v in tl.items()}
                            for s, tl in self.slots.items()}
        return out


class Skeleton:
    def __init__(self, name, width=800, height=1600):
        self.name = name
        self.width = width
        self.height = height
        self.bones = [{"name": "root"}]
        self.bone_names = {"root"}
        self.slots = []
        self.slot_names = set()
        self.skins = {"default": {}}
        self.animations = {}
        self.images = {}  # region name -> PIL image (pixels may be smaller than the design size)

    def bone(self, name, parent="root", x=0, y=0, rotation=0, sx=1, sy=1, length=0):
        assert name not in self.bone_names, name
        assert parent in self.bone_names, parent
        b = {"name": name, "parent": parent}
        if length:
            b["length"] = _num(length)
        if x:
            b["x"] = _num(x)
        if y:
            b["y"] = _num(y)
        if rotation:
            b["rotation"] = _num(rotation)
        if sx != 1:
            b["scaleX"] = _num(sx)
        if sy != 1:
            b["scaleY"] = _num(sy)
        self.bones.append(b)
        self.bone_names.add(name)
        return name

    def slot(self, name, bone, attachment=None, color=None, additive=False):
        assert name not in self.slot_names, name
        assert bone in self.bone_names, bone
        s = {"name": name, "bone": bone}
        if color:
            s["color"] = color
        if attachment:
            s["attachment"] = attachment
        if additive:
            s["additive"] = True
        self.slots.append(s)
        self.slot_names.add(name)
        return name

    def image(self, key, img):
        if key not in self.images:
            self.images[key] = img
        return key

    def region(self, slot, image, x=0, y=0, w=None, h=None, rotation=0, skin="default", name=None,
               color=None, scale=1.0):
        """Attach the registered image `image` to `slot` under key `name` (default: the image key).
        w, h are the size in design units (default: the image's pixel size x scale)."""
        assert slot in self.slot_names, slot
        img = self.images[image]
        if w is None:
            w = img.width * scale
        if h is None:
            h = img.height * scale
        att = {"x": _num(x), "y": _num(y), "width": _num(w), "height": _num(h)}
        if rotation:
            att["rotation"] = _num(rotation)
        if color:
            att["color"] = color
        key = name or image
        if key != image:
            att["path"] = image
        self.skins.setdefault(skin, {}).setdefault(slot, {})[key] = att
        return key

    def skin(self, name):
        self.skins.setdefault(name, {})
        return name

    def animation(self, name):
        return self.animations.setdefault(name, Animation())

    def to_json(self):
        body = {
            "bones": self.bones,
            "slots": self.slots,
            "skins": self.skins,
            "events": {},
            "animations": {n: a.to_json(f"{self.name} {n}") for n, a in self.animations.items()},
        }
        self._check_names()
        digest = hashlib.sha1(json.dumps(body, sort_keys=True).encode()).hexdigest()[:16]
        doc = {"skeleton": {"hash": digest, "spine": "2.1.27", "width": self.width, "height": self.height}}
        doc.update(body)
        return doc

    def _check_names(self):
        """Every timeline must name a bone or slot of this skeleton: the runtime drops the others."""
        for n, a in self.animations.items():
            for b in a.bones:
                if b not in self.bone_names:
                    raise ValueError(f"{self.name} {n}: no bone {b}")
            for s in a.slots:
                if s not in self.slot_names:
                    raise ValueError(f"{self.name} {n}: no slot {s}")
        for b, tl in ((b, tl) for a in self.animations.values() for b, tl in a.bones.items()):
            keys = sorted(tl.get("rotate", []), key=lambda e: e["time"])
            for k0, k1 in zip(keys, keys[1:]):
                if abs(k1["angle"] - k0["angle"]) >= 180:
                    raise ValueError(f"{self.name}: bone {b} turns 180 degrees or more between two keys; "
                                     "the runtime takes the short way round")

    def used_images(self):
        used = set()
        for skin in self.skins.values():
            for atts in skin.values():
                for key, att in atts.items():
                    used.add(att.get("path", key))
        return sorted(used)


def scramble(data, key):
    """One-byte XOR; its own inverse."""
    import numpy as np
    return (np.frombuffer(data, dtype=np.uint8) ^ np.uint8(key & 0xFF)).tobytes()


def encode(skel, key):
    text = json.dumps(skel.to_json(), ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    return scramble(text, key)
