#!/usr/bin/python3
"""Writes the voice packs of the languages whose voices do not ship with the app, as files any
static HTTP server can serve, in the layout the engine's asset manager reads:

    OUT/<code>/version.manifest   the pack's version and addresses
    OUT/<code>/project.manifest   the same plus the packed pack with its md5 sum
    OUT/<code>/sound_pack_<code>.zip

BASE is the address OUT will be served at (the build setting "voicePackServer"); the manifests
name their addresses absolutely, so the packs are written for one server.
"""
import argparse
import hashlib
import io
import json
import pathlib
import sys
import zipfile

HERE = pathlib.Path(__file__).resolve().parent

# Locale code -> (espeak-ng voice, a greeting the pack speaks).
PACKS = {
    "es": ("es", "¡Hola! ¿Jugamos?"), "fr": ("fr", "Bonjour ! On joue ?"), "hi": ("hi", "नमस्ते! चलो खेलें?"),
    "pt": ("pt", "Olá! Vamos brincar?"), "ru": ("ru", "Привет! Поиграем?"), "zh": ("cmn", "你好！我们玩吧？"),
    "ja": ("ja", "こんにちは！あそぼう！"), "de": ("de", "Hallo! Spielen wir?"), "nl": ("nl", "Hallo! Zullen we spelen?"),
    "ar": ("ar", "مرحبا! هل نلعب؟"), "th": ("th", "สวัสดี! มาเล่นกันไหม"), "id": ("id", "Halo! Ayo bermain?"),
    "zh-TW": ("yue", "你好！我哋玩啦！"),
}


def pack(code, version, base):
    from assetgen import audio_encode, audio_voice
    voice, text = PACKS[code]
    mp3 = audio_encode.encode(audio_voice.speak(text, voice=voice))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
        z.writestr(f"sound_pack_{code}/voices/hello.mp3", mp3)
    data = out.getvalue()
    folder = base + code + "/"
    head = {"version": version, "packageUrl": folder, "remoteManifestUrl": folder + "project.manifest",
            "remoteVersionUrl": folder + "version.manifest"}
    manifest = dict(head, assets={f"sound_pack_{code}": {"path": f"sound_pack_{code}.zip",
                                                       "md5": hashlib.md5(data).hexdigest(), "compressed": True}})
    return data, head, manifest


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, type=pathlib.Path)
    ap.add_argument("--base", required=True, help="address OUT is served at, e.g. http://127.0.0.1:8000/")
    ap.add_argument("--version", default="1")
    ap.add_argument("--codes", nargs="+", choices=sorted(PACKS), default=sorted(PACKS))
    args = ap.parse_args(argv)
    if not args.base.startswith(("http://", "https://")):
        ap.error("--base must be an http or https address")
    base = args.base if args.base.endswith("/") else args.base + "/"
    sys.path.insert(0, str(HERE))
    for code in args.codes:
        data, head, manifest = pack(code, args.version, base)
        folder = args.out / code
        folder.mkdir(parents=True, exist_ok=True)
        (folder / f"sound_pack_{code}.zip").write_bytes(data)
        (folder / "version.manifest").write_text(json.dumps(head, indent=2) + "\n", encoding="utf-8")
        (folder / "project.manifest").write_text(json.dumps(manifest, indent=2) + "\n", encoding="utf-8")
        print(f"packs: {code} version {args.version} ({len(data)} bytes)", flush=True)


if __name__ == "__main__":
    main()
