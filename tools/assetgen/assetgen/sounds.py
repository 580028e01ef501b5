"""Every sound file of the inventory as a mono MP3: synthesised with numpy, voices by espeak-ng,
encoded by lame. Incremental: a file is made again only when its recipe, the generator sources or the
tools change."""
import functools
import pathlib
import subprocess
import zlib

from . import audio_dsp as dsp
from . import audio_encode as enc
from . import audio_recipes as recipes
from . import stamps

SOURCES = ["sounds", "audio_dsp", "audio_encode", "audio_recipes", "audio_instruments", "audio_tunes",
           "audio_fx", "audio_screens", "audio_animals", "audio_reactions", "audio_talk", "audio_voice"]


def tool_versions():
    out = []
    for args in (["lame", "--version"], ["espeak-ng", "--version"]):
        r = subprocess.run(args, check=True, capture_output=True, text=True)
        out.append(r.stdout.splitlines()[0] if r.stdout else "")
    return out


def plan(inventory):
    """{path: (maker, args, loudness class, looping)} for every sound of the inventory."""
    sec = inventory["sounds"]
    looping = set(sec.get("looping", []))
    tunes = sec.get("tunes", {})
    out = {}
    for path in sec["files"]:
        maker, args, cls = recipes.recipe(path, tunes)
        out[path] = (maker, args, cls, path in looping)
    return out


def render(path, entry):
    """Finished samples of one file (before encoding)."""
    maker, args, cls, loop = entry
    seed = zlib.crc32(path.encode()) & 0xFFFF
    x = recipes.MAKERS[maker](seed, *args)
    if loop:
        # one whole cycle: no fades, the end runs on into the start
        x = dsp.quiet_rotation(x, recipes.LOOP_LEAD.get(maker, 0.0))
    else:
        x = dsp.fade(x, 0.002, 0.012)
    # a background loop is heard whole, pauses and all; an effect or a ring by its sounding part
    return enc.finish(x, recipes.LOUDNESS[cls], gated=not (loop and cls == "bed"))


def _work(path, entries):
    return {path: enc.encode(render(path, entries[path]))}


def build(inventory, out, key, jobs):
    del key  # sounds are stored plain
    entries = plan(inventory)
    common = stamps.digest(stamps.source_hash(*SOURCES), tool_versions())
    items = {p: stamps.digest(common, list(e)) for p, e in entries.items()}
    built, total = stamps.run(pathlib.Path(out), "sounds", jobs, items, functools.partial(_work, entries=entries))
    print(f"sounds: {built} of {total} made", flush=True)


if __name__ == "__main__":
    import argparse
    import json
    import os
    ap = argparse.ArgumentParser(description="makes the sound files alone")
    ap.add_argument("--out", required=True, type=pathlib.Path)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    a = ap.parse_args()
    inv = json.loads((pathlib.Path(__file__).resolve().parent.parent / "inventory.json").read_text())
    build(inv, a.out, 0, a.jobs)
