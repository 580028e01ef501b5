#!/usr/bin/python3
"""Listens to the voice packs as well as a program can: each pack line's length and loudness next
to the English file it stands in for, and espeak-ng's own reading of every line's words (a word it
reads as nothing, or in another language's voice, is a word the child would not hear).

    /usr/bin/python3 tools/assetgen/voicecheck.py --packs build/packs --assets build/assets [--codes es fr]

Packs are read from PACKS/<code>/sound_pack_<code>.zip (write them with packs.py first).
Exits with status 1 when a reading check fails.
"""
import argparse
import concurrent.futures
import functools
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import zipfile

HERE = pathlib.Path(__file__).resolve().parent

# Chinese characters are each a word to the reader; kana are read in words (small kana and the
# long mark mean nothing alone).
UNSPACED = re.compile(r"[\u3400-\u9fff\uf900-\ufaff]")
PUNCTUATION = "!?.,;:¡¿！？。，、…\"'«»“”()[]-–—؟،"


@functools.lru_cache(maxsize=None)
def phonemes(voice, text):
    """espeak-ng's phonemes for text (mnemonics, -x), one line per clause."""
    r = subprocess.run(["espeak-ng", "-q", "-x", "-v", voice, "--", text], capture_output=True, text=True,
                       stdin=subprocess.DEVNULL, check=True)
    return " ".join(r.stdout.split())


def words(text):
    """The words of a line as a reader would check them; characters for unspaced scripts; the
    phoneme groups of a line given in espeak's phonemes stay whole."""
    if "[[" in text:
        return re.findall(r"\[\[[^\]]*\]\]", text)
    out = []
    for w in text.split():
        w = w.strip(PUNCTUATION)
        if not w:
            continue
        if UNSPACED.search(w):
            out += [c for c in w if c not in PUNCTUATION]
        else:
            out.append(w)
    return out


# The vowel letters of espeak-ng's phoneme mnemonics (W, 8, & are French, Dutch, Portuguese ones).
VOWEL = re.compile(r"[aeiouyAEIOUVYW@038&]")


def reading_faults(voice, text):
    """Words espeak-ng reads as nothing, in another language's voice, or with a syllable that has
    no vowel (a letter it does not know dropped or read as a consonant)."""
    faults = []
    for w in words(text):
        ph = phonemes(voice, w)
        # pauses ("_:", "_|") are no syllables
        tokens = [t for t in re.sub(r"_[|:!]+|(?:^|(?<=\s))_(?=\s|$)", " ", ph).split() if t]
        if not tokens:
            faults.append(f"{w}: nothing")
        elif re.search(r"\([a-z]{2,3}(-[a-z]+)*\)", ph):
            faults.append(f"{w}: another language: {ph}")
        elif any(not VOWEL.search(t) for t in tokens):
            faults.append(f"{w}: no vowel in {ph}")
    return faults


def check_language(code, written=False):
    """[(path, text, faults)] of every spoken text of a pack: what the voice is given, or with
    `written` the lines as written (for languages spoken from phonemes, how espeak-ng reads them)."""
    from assetgen import voice_packs
    doc = voice_packs.load(code)
    names, lines = (doc["names"], doc["lines"]) if written else voice_packs.said(doc)
    spoken = dict(doc, names=names, lines=lines)
    out = []
    for path, texts in voice_packs.written(spoken).items():
        for text in texts:
            out.append((path, text, reading_faults(doc["voice"], text)))
    return out


def check_all(codes, written=False, jobs=4):
    """{code: check_language(code)} for several languages side by side."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return dict(zip(codes, pool.map(lambda c: check_language(c, written), codes)))


def measure(mp3):
    """(seconds, loudness dB, peak dB) of MP3 bytes, decoded as the game's mixer would."""
    import numpy as np
    from assetgen import audio_dsp, audio_encode
    with tempfile.NamedTemporaryFile(suffix=".mp3") as f:
        f.write(mp3)
        f.flush()
        x = audio_encode.decode(f.name)
    return len(x) / audio_dsp.RATE, audio_encode.loudness_db(x), audio_encode.db(np.max(np.abs(x)))


def levels(code, packs, assets):
    """{path: ((seconds, loudness, peak) of the pack's file, the same of the English file)}."""
    out = {}
    with zipfile.ZipFile(packs / code / f"sound_pack_{code}.zip") as z:
        for name in sorted(z.namelist()):
            rel = name.split("/", 1)[1]
            english = (assets / "sound" / rel).read_bytes()
            out["sound/" + rel] = (measure(z.read(name)), measure(english))
    return out


def main(argv=None):
    sys.path.insert(0, str(HERE))
    from assetgen import voice_packs
    known = voice_packs.codes()
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--packs", type=pathlib.Path, help="folder packs.py wrote (no level figures without it)")
    ap.add_argument("--assets", type=pathlib.Path, help="the generated assets, for the English files")
    ap.add_argument("--codes", nargs="+", choices=known, default=known)
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    ap.add_argument("--json", type=pathlib.Path, help="also write every figure to this file")
    ap.add_argument("--written", action="store_true", help="check the written lines, not what the voices are given")
    args = ap.parse_args(argv)
    report = {}
    failed = False
    readings = check_all(args.codes, args.written, args.jobs)
    figures = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        if args.packs and args.assets:
            figures = dict(zip(args.codes, pool.map(lambda c: levels(c, args.packs, args.assets), args.codes)))
    print(f"{'pack':6} {'bytes':>9} {'lines':>5} {'faults':>6}  {'length vs English':>18}  {'loudness dB (English)':>22}"
          f"  {'peak dB':>8}")
    for code in args.codes:
        faults = [(p, t, f) for p, t, f in readings[code] if f]
        failed |= bool(faults)
        size = (args.packs / code / f"sound_pack_{code}.zip").stat().st_size if figures else 0
        row = f"{code:6} {size:>9} {len(readings[code]):>5} {len(faults):>6}"
        if figures:
            fig = figures[code]
            ratios = [p[0] / e[0] for p, e in fig.values()]
            loud = [p[1] for p, e in fig.values()]
            eloud = [e[1] for p, e in fig.values()]
            peak = max(p[2] for p, e in fig.values())
            row += (f"  x{min(ratios):.2f}..x{max(ratios):.2f} (mean {sum(ratios) / len(ratios):.2f})"
                    f"  {min(loud):6.1f}..{max(loud):5.1f} ({min(eloud):.1f}..{max(eloud):.1f})  {peak:8.1f}")
        print(row)
        for path, text, f in faults:
            print(f"    {path}: {text!r}: " + "; ".join(f))
        report[code] = {"bytes": size, "reading": [{"path": p, "text": t, "faults": f} for p, t, f in readings[code]],
                        "files": {p: {"pack": list(a), "english": list(b)} for p, (a, b) in figures.get(code, {}).items()}}
    if args.json:
        args.json.write_text(json.dumps(report, ensure_ascii=False, indent=1))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
