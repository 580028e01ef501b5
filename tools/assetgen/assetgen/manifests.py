"""Local manifests of the voice packs, one per language that is not shipped inside the app.

A local manifest says that nothing of the pack is installed yet (version "0", no packages), so
any version the server offers is newer. It carries no address: the server's base address comes
from the settings file at run time, and the remote names below are relative to it.

    {"format": 1, "language": "es", "version": "0",
     "remoteManifest": "Quiltwork_es.manifest", "remoteVersion": "Quiltwork_es.version",
     "packages": {}, "searchPaths": ["sound_pack_es/"]}
"""
import json
import re

from . import stamps

PATTERN = re.compile(r"^assets_manager/Quiltwork_local_([A-Za-z]{2}(?:-[A-Za-z]{2})?)\.manifest$")


def manifest(code):
    doc = {
        "format": 1,
        "language": code,
        "version": "0",
        "remoteManifest": f"Quiltwork_{code}.manifest",
        "remoteVersion": f"Quiltwork_{code}.version",
        "packages": {},
        "searchPaths": [f"sound_pack_{code}/"],
    }
    return (json.dumps(doc, indent=2, sort_keys=True) + "\n").encode()


def _one(path):
    return {path: manifest(PATTERN.match(path).group(1))}


def build(inventory, out, key, jobs):
    paths = inventory["manifests"]
    bad = [p for p in paths if not PATTERN.match(p)]
    if bad:
        raise ValueError("manifest paths without a locale code: " + ", ".join(bad))
    src = stamps.source_hash("manifests")
    built, total = stamps.run(out, "manifests", 1, {p: stamps.digest(src, p) for p in paths}, _one)
    print(f"assetgen: manifests: {built} of {total} rebuilt", flush=True)
