"""Local manifests of the voice packs, one per language whose voices are not shipped inside the app.

In the layout the engine's asset manager reads. A local manifest says that nothing of the pack is
installed (version "0", no assets), so any version a server offers is newer. It carries no address:
none is built into the app, and with none the asset manager reports that it could not fetch the
remote manifest, which the download manager turns into one log line and skips the language.

    {"assets": {}, "packageUrl": "", "remoteManifestUrl": "", "remoteVersionUrl": "", "version": "0"}
"""
import json
import re

from . import stamps

PATTERN = re.compile(r"^assets_manager/Quiltwork_local_([A-Za-z]{2}(?:-[A-Za-z]{2})?)\.manifest$")


def manifest():
    """Every pack starts the same: nothing installed, no server known."""
    doc = {"version": "0", "packageUrl": "", "remoteManifestUrl": "", "remoteVersionUrl": "", "assets": {}}
    return (json.dumps(doc, indent=2, sort_keys=True) + "\n").encode()


def _one(path):
    return {path: manifest()}


def build(inventory, out, key, jobs):
    paths = inventory["manifests"]
    bad = [p for p in paths if not PATTERN.match(p)]
    if bad:
        raise ValueError("manifest paths without a locale code: " + ", ".join(bad))
    src = stamps.source_hash("manifests")
    built, total = stamps.run(out, "manifests", 1, {p: stamps.digest(src, p) for p in paths}, _one)
    print(f"assetgen: manifests: {built} of {total} rebuilt", flush=True)
