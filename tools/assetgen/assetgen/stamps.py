"""Incremental output: a stamp file per module maps each output to the hash of its recipe."""
import concurrent.futures
import hashlib
import json
import os
import pathlib

HERE = pathlib.Path(__file__).resolve().parent


def digest(*parts):
    """A short hash of strings, bytes or JSON-able values."""
    h = hashlib.sha256()
    for p in parts:
        if isinstance(p, bytes):
            b = p
        elif isinstance(p, str):
            b = p.encode()
        else:
            b = json.dumps(p, sort_keys=True).encode()
        h.update(len(b).to_bytes(8, "little"))
        h.update(b)
    return h.hexdigest()[:24]


def source_hash(*modules):
    """Hash of the named generator source files (module names of this package)."""
    return digest(*[(HERE / f"{m}.py").read_bytes() for m in sorted(modules)])


class Stamps:
    """out/.stamps/<module>.json: {key: {"hash": h, "files": {relative path: size in bytes}}}.
    An output that is missing or has another size (cut short, edited) is made again."""

    def __init__(self, out, module):
        self.out = pathlib.Path(out)
        self.path = self.out / ".stamps" / f"{module}.json"
        try:
            self.data = json.loads(self.path.read_text())
        except (OSError, ValueError):
            self.data = {}

    def fresh(self, key, h):
        e = self.data.get(key)
        if not e or e.get("hash") != h or not isinstance(e.get("files"), dict):
            return False
        for f, size in e["files"].items():
            try:
                if (self.out / f).stat().st_size != size:
                    return False
            except OSError:
                return False
        return True

    def record(self, key, h, files):
        """files: {relative path: bytes written}."""
        self.data[key] = {"hash": h, "files": {f: len(b) for f, b in sorted(files.items())}}

    def save(self):
        self.path.parent.mkdir(parents=True, exist_ok=True)
        tmp = self.path.with_suffix(".tmp")
        tmp.write_text(json.dumps(self.data, indent=1, sort_keys=True))
        os.replace(tmp, self.path)


def write(out, rel, data):
    """Writes bytes atomically, so an interrupted run never leaves a half file behind."""
    p = pathlib.Path(out) / rel
    p.parent.mkdir(parents=True, exist_ok=True)
    tmp = p.with_name(p.name + ".part")
    tmp.write_bytes(data)
    os.replace(tmp, p)


def run(out, module, jobs, items, work):
    """items: {key: recipe hash}; work(key) -> {relative path: bytes}, run in a pool for the stale keys.
    Returns (built, total)."""
    st = Stamps(out, module)
    stale = [k for k in sorted(items) if not st.fresh(k, items[k])]
    if stale:
        if jobs > 1 and len(stale) > 1:
            with concurrent.futures.ProcessPoolExecutor(max_workers=min(jobs, len(stale))) as pool:
                results = pool.map(work, stale)
                for key, files in zip(stale, results):
                    _store(out, st, key, items[key], files)
        else:
            for key in stale:
                _store(out, st, key, items[key], work(key))
    st.save()
    return len(stale), len(items)


def _store(out, st, key, h, files):
    for rel, data in files.items():
        write(out, rel, data)
    # Files this key made last time and makes no more (e.g. an atlas page fewer).
    old = st.data.get(key, {}).get("files", {})
    for rel in old if isinstance(old, dict) else []:
        if rel not in files:
            (pathlib.Path(out) / rel).unlink(missing_ok=True)
    st.record(key, h, files)
    st.save()
