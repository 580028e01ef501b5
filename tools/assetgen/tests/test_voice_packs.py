"""The voice packs: every spoken line in every pack language, read out whole by espeak-ng, packed
the same way every time in the layout the asset manager installs."""
import hashlib
import io
import json
import pathlib
import sys
import unittest
import zipfile

HERE = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(HERE))
import packs  # noqa: E402
import voicecheck  # noqa: E402
from assetgen import audio_recipes, voice_packs  # noqa: E402

INVENTORY = json.loads((HERE / "inventory.json").read_text(encoding="utf-8"))
# The English recipes whose files hold words.
SPEAKING = {"entry", "talking", "text"}


class Translations(unittest.TestCase):
    def test_every_language_has_every_line_and_name(self):
        lines, names = set(voice_packs.english_lines()), set(voice_packs.english_names())
        self.assertEqual(len(voice_packs.codes()), 13)
        for code in voice_packs.codes():
            doc = voice_packs.load(code)
            spoken = doc.get("spoken", {})
            self.assertLessEqual(set(spoken), {"names", "lines"})
            self.assertLessEqual(set(spoken.get("lines", {})), lines, "spoken forms of lines the pack has")
            self.assertLessEqual(set(spoken.get("names", {})), names)
            said_names, said_lines = voice_packs.said(doc)
            for what, table, keys in [("lines", doc["lines"], lines), ("names", doc["names"], names),
                                      ("spoken lines", said_lines, lines), ("spoken names", said_names, names)]:
                with self.subTest(code=code, table=what):
                    self.assertEqual(set(table), keys)
                    for text in table.values():
                        self.assertTrue(isinstance(text, str) and text.strip(), text)
            for table in (doc["lines"], said_lines):
                self.assertEqual(table["Hi, it's {name}!"].count("{name}"), 1, code)

    def test_a_pack_holds_every_file_with_words_and_nothing_else(self):
        tunes = INVENTORY["sounds"]["tunes"]
        speaking = {p for p in INVENTORY["sounds"]["files"]
                    if audio_recipes.recipe(p, tunes)[0] in SPEAKING}
        speaking |= {"sound/animal_sound/parrot.mp3", "sound/game/parrot/leg_tap.mp3"}
        looping = set(INVENTORY["sounds"]["looping"])
        for code in voice_packs.codes():
            with self.subTest(code=code):
                plan = voice_packs.plan(code, INVENTORY)
                self.assertEqual(set(plan), speaking)
                self.assertEqual({p for p, e in plan.items() if e[3]}, speaking & looping)
                # the language's voice and words, not the English ones
                voice = voice_packs.load(code)["voice"]
                self.assertTrue(all(voice in e[1] for e in plan.values()))


class Packing(unittest.TestCase):
    def test_the_same_files_give_the_same_zip_in_the_pack_folder(self):
        files = {"calling/character_entry_1.mp3": b"one", "message/text1.mp3": b"two"}
        data = packs.zip_of("es", files)
        self.assertEqual(packs.zip_of("es", dict(reversed(list(files.items())))), data)
        with zipfile.ZipFile(io.BytesIO(data)) as z:
            self.assertEqual(z.namelist(), ["sound_pack_es/calling/character_entry_1.mp3",
                                            "sound_pack_es/message/text1.mp3"])
            self.assertEqual(z.read("sound_pack_es/message/text1.mp3"), b"two")

    def test_the_version_follows_the_contents_and_the_manifest_names_the_zip(self):
        one = packs.zip_of("es", {"a.mp3": b"1"})
        other = packs.zip_of("es", {"a.mp3": b"2"})
        head, manifest = packs.pack("es", one, "", "http://127.0.0.1:8000/")
        self.assertEqual(packs.pack("es", one, "", "http://127.0.0.1:8000/")[0]["version"], head["version"])
        self.assertNotEqual(packs.pack("es", other, "", "http://127.0.0.1:8000/")[0]["version"], head["version"])
        self.assertEqual(packs.pack("es", one, "7", "http://x/")[0]["version"], "7")
        self.assertEqual(manifest["remoteVersionUrl"], "http://127.0.0.1:8000/es/version.manifest")
        self.assertEqual(manifest["assets"], {"sound_pack_es": {"path": "sound_pack_es.zip", "compressed": True,
                                                               "md5": hashlib.md5(one).hexdigest()}})


class Reading(unittest.TestCase):
    def test_espeak_reads_every_word_of_every_line(self):
        for code, readings in voicecheck.check_all(voice_packs.codes()).items():
            with self.subTest(code=code):
                self.assertEqual([(path, text, f) for path, text, f in readings if f], [])

    def test_the_check_finds_words_that_would_not_be_heard(self):
        cases = [  # (voice, text): espeak-ng 1.51 reads these wrongly
            ("cmn", "你好"),       # Chinese characters as pinyin digits in the English voice
            ("th", "ฮ่า"),         # a Thai vowel under a tone mark as a consonant
            ("ja", "今日"),        # kanji, which the Japanese voice names as "Chinese letter"
            ("ru", "Hello"),       # Latin letters in the Russian voice
        ]
        for voice, text in cases:
            with self.subTest(voice=voice):
                self.assertNotEqual(voicecheck.reading_faults(voice, text), [])
        self.assertEqual(voicecheck.reading_faults("cmn-latn-pinyin", "你好"), [])


if __name__ == "__main__":
    unittest.main()
