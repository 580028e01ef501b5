#!/usr/bin/python3
"""Writes the voice packs of the languages whose voices do not ship with the app, as files any
static HTTP server can serve, in the layout the engine's asset manager reads:

    OUT/<code>/version.manifest   the pack's version and addresses
    OUT/<code>/project.manifest   the same plus the packed pack with its md5 sum
    OUT/<code>/sound_pack_<code>.zip

The zip holds every spoken line of the game in that language under sound_pack_<code>/, named as
the game plays it (sound_pack_es/calling/character_entry_1.mp3 for "calling/character_entry_1").
The version is taken from the pack's contents unless given, so a pack with other words or voices
is a new version that installed copies update to.

BASE is the address OUT will be served at (the build setting "voicePackServer"); the manifests
name their addresses absolutely, so the packs are written for one server. Incremental: the spoken
files are kept under OUT/.lines and made again only when their recipe, the generator or the
tools change; the zip is the same bytes for the same files.
"""
import argparse
import functools
import hashlib
import io
import json
import os
import pathlib
import sys
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
# Raised when the pack layout changes in a way the contents' digest does not show.
LAYOUT = "2"
# A fixed time for every zip entry: the same files always give the same zip.
ZIP_TIME = (2020, 1, 1, 0, 0, 0)


def lines(out, code, inventory, jobs):
    """{name inside the pack: MP3 bytes} of `code`, made or reused from OUT/.lines."""
    from assetgen import sounds, stamps, voice_packs
    entries = voice_packs.plan(code, inventory)
    common = stamps.digest(stamps.source_hash(*sounds.SOURCES, "voice_packs"), sounds.tool_versions())
    items = {p: stamps.digest(common, list(e)) for p, e in entries.items()}
    cache = pathlib.Path(out) / ".lines" / code
    built, total = stamps.run(cache, "lines", jobs, items, functools.partial(_render, entries=entries))
    print(f"packs: {code}: {built} of {total} lines made", flush=True)
    return {voice_packs.pack_name(p): (cache / voice_packs.pack_name(p)).read_bytes() for p in sorted(entries)}


def _render(path, entries):
    from assetgen import audio_encode, sounds, voice_packs
    return {voice_packs.pack_name(path): audio_encode.encode(sounds.render(path, entries[path]))}


def zip_of(code, files):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
        for name in sorted(files):
            info = zipfile.ZipInfo(f"sound_pack_{code}/{name}", date_time=ZIP_TIME)
            info.external_attr = 0o644 << 16
            z.writestr(info, files[name])
    return out.getvalue()


def pack(code, data, version, base):
    """(version file, project manifest) of a pack whose zip is `data`."""
    md5 = hashlib.md5(data).hexdigest()
    version = version or f"{LAYOUT}.{md5[:12]}"
    folder = base + code + "/"
    head = {"version": version, "packageUrl": folder, "remoteManifestUrl": folder + "project.manifest",
            "remoteVersionUrl": folder + "version.manifest"}
    manifest = dict(head, assets={f"sound_pack_{code}": {"path": f"sound_pack_{code}.zip", "md5": md5,
                                                       "compressed": True}})
    return head, manifest


def _write_if_changed(path, data):
    try:
        if path.read_bytes() == data:
            return
    except OSError:
        pass
    path.parent.mkdir(parents=True, exist_ok=True)
    tmp = path.with_name(path.name + ".part")
    tmp.write_bytes(data)
    os.replace(tmp, path)


def main(argv=None):
    sys.path.insert(0, str(HERE))
    from assetgen import voice_packs
    known = voice_packs.codes()
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, type=pathlib.Path)
    ap.add_argument("--base", required=True, help="address OUT is served at, e.g. http://127.0.0.1:8000/")
    ap.add_argument("--version", default="", help="the packs' version (default: from their contents)")
    ap.add_argument("--codes", nargs="+", choices=known, default=known)
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    ap.add_argument("--inventory", type=pathlib.Path, default=HERE / "inventory.json")
    args = ap.parse_args(argv)
    if not args.base.startswith(("http://", "https://")):
        ap.error("--base must be an http or https address")
    base = args.base if args.base.endswith("/") else args.base + "/"
    inventory = json.loads(args.inventory.read_text(encoding="utf-8"))
    for code in args.codes:
        data = zip_of(code, lines(args.out, code, inventory, max(1, args.jobs)))
        head, manifest = pack(code, data, args.version, base)
        folder = args.out / code
        _write_if_changed(folder / f"sound_pack_{code}.zip", data)
        _write_if_changed(folder / "version.manifest", (json.dumps(head, indent=2) + "\n").encode())
        _write_if_changed(folder / "project.manifest", (json.dumps(manifest, indent=2) + "\n").encode())
        print(f"packs: {code} version {head['version']} ({len(data)} bytes)", flush=True)


if __name__ == "__main__":
    main()
