"""Fonts: the system font, the fallback fonts with their ordered list, and one bitmap font per language.

Outline fonts are copied from Debian font packages (the inventory names file, source and package).
Each language's bitmap font covers the characters of its string file, of the English file (the
measuring helpers lay out English text) and printable ASCII.
"""
import functools
import json
import pathlib

from . import bmfont, stamps, strings

FONT_ROOT = pathlib.Path("/usr/share/fonts")
ASCII = "".join(chr(c) for c in range(0x20, 0x7F))


def system_sources(inventory):
    """{asset path: source file} of the system fonts ("arial.ttf" -> fonts/arial.ttf)."""
    out = {}
    for name, source in inventory["fonts"]["system"].items():
        found = sorted(FONT_ROOT.rglob(source))
        if not found:
            raise FileNotFoundError(f"fonts: {source} not found under {FONT_ROOT}")
        out[f"fonts/{name}"] = found[0]
    return out


def fallback_sources(inventory):
    out = {}
    for entry in inventory["fonts"]["fallback"]:
        src = pathlib.Path(entry["source"])
        if not src.is_file():
            raise FileNotFoundError(f"fonts: {src} missing; install the Debian package {entry['package']}")
        out[entry["file"]] = src
    return out


def fallback_list(inventory):
    return "".join(e["file"] + "\n" for e in inventory["fonts"]["fallback"]).encode()


def chain_paths(inventory):
    """The outline fonts in the engine's order: the system font, then the fallback list."""
    return [str(p) for p in system_sources(inventory).values()] + \
        [str(p) for p in fallback_sources(inventory).values()]


def characters(inventory, code):
    texts = list(strings.table(inventory, code).values()) + list(strings.table(inventory, "en").values())
    return {c for t in texts for c in t if c not in "\n"} | set(ASCII) | {"\u00a0"}


def folder_code(folder):
    return folder.strip("/").split("/")[-1]


def _work(inventory, item):
    kind, name = item.split(":", 1)
    if kind == "copy":
        sources = {**system_sources(inventory), **fallback_sources(inventory)}
        return {name: sources[name].read_bytes()}
    if kind == "list":
        return {name: fallback_list(inventory)}
    folder = name
    chain = bmfont.Chain(chain_paths(inventory), inventory["fonts"]["bitmap_size"])
    stem = inventory["fonts"]["bitmap_font"].rsplit(".", 1)[0]
    files = bmfont.make(chain, characters(inventory, folder_code(folder)), "Liberation Sans", stem)
    return {folder + rel: data for rel, data in files.items()}


def _file_hash(path):
    st = path.stat()
    return stamps.digest(str(path), st.st_size, st.st_mtime_ns)


def items(inventory):
    copies = {**system_sources(inventory), **fallback_sources(inventory)}
    out = {f"copy:{rel}": _file_hash(src) for rel, src in copies.items()}
    out[f"list:{inventory['fonts']['fallback_list']}"] = stamps.digest(inventory["fonts"]["fallback"])
    chain = [_file_hash(pathlib.Path(p)) for p in chain_paths(inventory)]
    code_hash = stamps.source_hash("fonts", "bmfont")
    for folder in inventory["fonts"]["bitmap_folders"]:
        chars = "".join(sorted(characters(inventory, folder_code(folder))))
        out[f"bitmap:{folder}"] = stamps.digest(chars, chain, inventory["fonts"]["bitmap_size"],
                                                inventory["fonts"]["bitmap_font"], code_hash)
    return out


def build(inventory, out, key, jobs):
    stamps.run(out, "fonts", jobs, items(inventory), functools.partial(_work, inventory))


if __name__ == "__main__":
    import sys

    inv = json.loads((pathlib.Path(__file__).resolve().parent.parent / "inventory.json").read_text("utf-8"))
    build(inv, pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/assets"), 0, 2)
