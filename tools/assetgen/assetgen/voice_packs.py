"""The spoken lines of the game in the languages whose voices come as downloadable packs.

Every sound file that holds words (the characters' greetings and chatting, the chat's text
pictures, the parrot) has a recipe of the English build; a pack file is the same recipe with the
words of tools/assetgen/voices/<code>.json and that language's espeak-ng voice, so each character
keeps its pitch and speed and every file its loudness class, seeds and length rules.

voices/<code>.json: {"voice": espeak voice, "names": {English name: name as the voice is told it},
"lines": {English line: translation}}; for lines or names espeak-ng misreads as written, "spoken":
{"names": ..., "lines": ...} holds what the voice is given instead (espeak-ng's phonemes in [[ ]]).
"""
import json
import pathlib

from . import audio_recipes as recipes
from . import audio_talk as talk
from .audio_animals import PARROT_HELLO
from .audio_reactions import PARROT_LEG
from .cast import CHARACTERS
from .textures import MESSAGE_TEXTS

VOICES = pathlib.Path(__file__).resolve().parent.parent / "voices"


def codes():
    return sorted(p.stem for p in VOICES.glob("*.json"))


def load(code):
    return json.loads((VOICES / f"{code}.json").read_text(encoding="utf-8"))


def english_lines():
    """Every English line a pack translates, the greeting with its {name} slot."""
    out = [talk.GREETING] + list(talk.TALK) + [w for w, _pic in MESSAGE_TEXTS] + [PARROT_HELLO, PARROT_LEG]
    return list(dict.fromkeys(out))


def english_names():
    return [c[5] for c in CHARACTERS]


def said(doc):
    """(names, lines) as the voice is told them."""
    spoken = doc.get("spoken", {})
    return dict(doc["names"], **spoken.get("names", {})), dict(doc["lines"], **spoken.get("lines", {}))


def written(doc):
    """{path: [written lines]} of a pack: what each file says, for reading checks."""
    return {path: texts for path, (_maker, _args, texts) in _recipes(doc, doc["names"], doc["lines"]).items()}


def _recipes(doc, names, lines):
    """{inventory path: (maker, args, [texts])} of the files of a pack."""
    lang = doc["voice"]
    out = {}
    for n, (_skin, _face, _c1, _c2, pitch, name) in enumerate(CHARACTERS, start=1):
        text = lines[talk.GREETING].format(name=names[name])
        out[f"sound/calling/character_entry_{n}.mp3"] = ("entry", [n - 1, text, pitch, lang], [text])
        texts = [lines[t] for t in talk.talk_picks(n - 1)]
        out[f"sound/calling/character_sound_{n}.mp3"] = ("talking", [n - 1, pitch, texts, lang], texts)
    for n, (word, _pic) in enumerate(MESSAGE_TEXTS, start=1):
        out[f"sound/message/text{n}.mp3"] = ("text", [lines[word], lang], [lines[word]])
    hello = lines[PARROT_HELLO]
    out["sound/animal_sound/parrot.mp3"] = ("animal", ["parrot", hello, lang], [hello])
    leg = lines[PARROT_LEG]
    out["sound/game/parrot/leg_tap.mp3"] = ("reaction", ["parrot", "leg_tap", leg, lang], [leg])
    return out


def plan(code, inventory):
    """{inventory path: (maker, args, loudness class, looping)} of the pack of `code`, in the form
    sounds.render takes: the English recipe's maker and class, the language's words and voice."""
    doc = load(code)
    names, lines = said(doc)
    sec = inventory["sounds"]
    looping = set(sec.get("looping", []))
    out = {}
    for path, (maker, args, _texts) in _recipes(doc, names, lines).items():
        english_maker, _english_args, cls = recipes.recipe(path, sec.get("tunes", {}))
        if english_maker != maker:
            raise ValueError(f"{path}: the English build makes it with {english_maker}, the pack with {maker}")
        out[path] = (maker, args, cls, path in looping)
    return out


def pack_name(path):
    """Where a sound file sits in the pack: below sound_pack_<code>/, as the name the game plays it by."""
    return path[len("sound/"):]
