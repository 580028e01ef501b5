"""String files: "localized/localized_" + code for every locale, one `"key" = "value";` line per key.

Translations are data in tools/assetgen/strings/<code>.json. English maps every key to itself, except
the texts that are not sentences of their own (share and mail texts) and keys whose wording reads
wrong, which en.json holds.
"""
import functools
import json
import pathlib

from . import stamps

DATA = pathlib.Path(__file__).resolve().parent.parent / "strings"

# Anything the game's reader would strip or skip: a line holding "//" or "/*" is ignored, quotes,
# semicolons, spaces and carriage returns at the ends are trimmed, and a backslash may start "\n".
FORBIDDEN_INSIDE = ("//", "/*", "\\", "\r", "\t")
FORBIDDEN_ENDS = ('"', " ", "\u00a0")


def is_arabic(text):
    return any(0x0600 <= ord(c) <= 0x06FF for c in text)


def source_table(code):
    path = DATA / f"{code}.json"
    return json.loads(path.read_text(encoding="utf-8")) if path.is_file() else {}


def table(inventory, code):
    """The texts of one language, in logical order, for every key of the inventory."""
    keys = inventory["strings"]["keys"]
    given = source_table(code)
    unknown = sorted(set(given) - set(keys))
    if unknown:
        raise ValueError(f"strings/{code}.json: keys not in the inventory: {unknown}")
    if code == "en":
        return {k: given.get(k, k) for k in keys}
    missing = [k for k in keys if k not in given]
    if missing:
        raise ValueError(f"strings/{code}.json: missing keys: {missing}")
    return {k: given[k] for k in keys}


def stored_text(inventory, key, text):
    """What the file holds so that the game's reader yields the right string.

    The reader reverses every Arabic value for the left-to-right label layout. Texts that leave the
    app (share and mail texts, shown by other apps that lay out right-to-left themselves) are written
    reversed, so the reader's reversal gives them back in reading order."""
    if key in inventory["strings"].get("outgoing", []) and is_arabic(text):
        return text[::-1]
    return text


def check(code, key, text):
    where = f"{code}: {key!r}"
    if not text.strip():
        raise ValueError(f"{where}: empty text")
    for bad in FORBIDDEN_INSIDE:
        if bad in text or bad in key:
            raise ValueError(f"{where}: holds {bad!r}, which the reader cannot keep")
    if "=" in key:
        raise ValueError(f"{where}: a key cannot hold '='")
    for edge in (text[0], text[-1], key[0], key[-1]):
        if edge in FORBIDDEN_ENDS or edge == "\n":
            raise ValueError(f"{where}: starts or ends with {edge!r}")
    if text.endswith(";"):
        raise ValueError(f"{where}: ends with ';'")


def render(inventory, code):
    lines = [f"/* Texts of the toy phone: {code}. Written by tools/assetgen; edit strings/{code}.json. */"]
    for key, text in table(inventory, code).items():
        value = stored_text(inventory, key, text)
        check(code, key, value)
        lines.append(f'"{key}" = "{value.replace(chr(10), chr(92) + "n")}";')
    # The reader drops the file's last byte: the final line feed.
    return ("\n".join(lines) + "\n").encode("utf-8")


def output_path(code):
    return f"localized/localized_{code}"


def _work(inventory, code):
    return {output_path(code): render(inventory, code)}


def recipe(inventory, code):
    return stamps.digest(
        inventory["strings"]["keys"], inventory["strings"].get("outgoing", []), source_table(code),
        source_table("en"), stamps.source_hash("strings"))


def build(inventory, out, key, jobs):
    locales = inventory["strings"]["locales"]
    expected = {output_path(c) for c in locales}
    listed = set(inventory["strings"]["files"])
    if expected != listed:
        raise ValueError(f"strings: files and locales disagree: {sorted(expected ^ listed)}")
    items = {code: recipe(inventory, code) for code in locales}
    # Fourteen small files: a process pool would cost more than it saves.
    stamps.run(out, "strings", 1, items, functools.partial(_work, inventory))


if __name__ == "__main__":
    import sys

    inv = json.loads((DATA.parent / "inventory.json").read_text(encoding="utf-8"))
    build(inv, pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/assets"), 0, 1)
