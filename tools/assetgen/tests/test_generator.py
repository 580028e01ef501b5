"""Incremental output (stamps) and the skeleton document's own checks."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from assetgen import spine, stamps  # noqa: E402

CALLS = []


def make(key):
    CALLS.append(key)
    return {f"out/{key}.bin": key.encode() * 3}


def make_fewer(key):
    return {f"out/{key}.bin": b"x"}


def make_more(key):
    return {f"out/{key}.bin": b"x", f"out/{key}.extra": b"y"}


class Stamps(unittest.TestCase):
    def test_only_what_changed_or_was_damaged_is_made_again(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = pathlib.Path(tmp)
            cases = [  # (what happens before the run, recipe hashes, keys expected to be made)
                ("first run", {"a": "1", "b": "1"}, ["a", "b"]),
                ("nothing changed", {"a": "1", "b": "1"}, []),
                ("recipe of a changed", {"a": "2", "b": "1"}, ["a"]),
                ("b cut short", {"a": "2", "b": "1"}, ["b"]),
                ("a deleted", {"a": "2", "b": "1"}, ["a"]),
                ("new key c", {"a": "2", "b": "1", "c": "1"}, ["c"]),
            ]
            for what, items, expected in cases:
                with self.subTest(what):
                    if what == "b cut short":
                        (out / "out/b.bin").write_bytes(b"b")
                    if what == "a deleted":
                        (out / "out/a.bin").unlink()
                    CALLS.clear()
                    built, total = stamps.run(out, "test", 1, items, make)
                    self.assertEqual(sorted(CALLS), expected)
                    self.assertEqual((built, total), (len(expected), len(items)))
                    for key in items:
                        self.assertEqual((out / f"out/{key}.bin").read_bytes(), key.encode() * 3)

    def test_a_file_a_key_no_longer_makes_is_removed_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = pathlib.Path(tmp)
            (out / "out").mkdir()
            (out / "out/foreign.txt").write_bytes(b"not ours")
            stamps.run(out, "test", 1, {"a": "1"}, make_more)
            self.assertTrue((out / "out/a.extra").is_file())
            stamps.run(out, "test", 1, {"a": "2"}, make_fewer)
            self.assertFalse((out / "out/a.extra").exists())
            self.assertTrue((out / "out/a.bin").is_file())
            self.assertTrue((out / "out/foreign.txt").is_file())

    def test_a_pool_writes_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as one, tempfile.TemporaryDirectory() as two:
            items = {k: "1" for k in "abcd"}
            stamps.run(one, "test", 1, items, make)
            stamps.run(two, "test", 2, items, make)
            for k in items:
                self.assertEqual((pathlib.Path(one) / f"out/{k}.bin").read_bytes(),
                                 (pathlib.Path(two) / f"out/{k}.bin").read_bytes())


class SkeletonDocument(unittest.TestCase):
    def skeleton(self):
        sk = spine.Skeleton("t", 100, 100)
        sk.bone("b")
        sk.slot("s", "b")
        return sk

    def test_faults_the_runtime_would_hide_are_refused(self):
        cases = [
            ("two values at one time", lambda a: a.translate("b", [(0, 0, 0), (0.5, 1, 0), (0.5, 2, 0)]), "two different"),
            ("half a turn in one step", lambda a: a.rotate("b", [(0, 0), (1, 180)]), "180 degrees"),
            ("unknown bone", lambda a: a.scale("nobone", [(0, 1, 1), (1, 2, 2)]), "no bone"),
            ("unknown slot", lambda a: a.color("noslot", [(0, "ffffffff")]), "no slot"),
        ]
        for what, key, message in cases:
            with self.subTest(what):
                sk = self.skeleton()
                key(sk.animation("x"))
                with self.assertRaisesRegex(ValueError, message):
                    sk.to_json()

    def test_repeated_keys_collapse_and_keys_come_out_in_time_order(self):
        sk = self.skeleton()
        sk.animation("x").translate("b", [(1, 5, 0), (0, 0, 0), (0, 0, 0)])
        keys = sk.to_json()["animations"]["x"]["bones"]["b"]["translate"]
        self.assertEqual([(k["time"], k["x"]) for k in keys], [(0, 0), (1, 5)])

    def test_scramble_is_its_own_inverse_and_changes_every_byte(self):
        data = bytes(range(256))
        once = spine.scramble(data, 90)
        self.assertTrue(all(a != b for a, b in zip(data, once)))
        self.assertEqual(spine.scramble(once, 90), data)


if __name__ == "__main__":
    unittest.main()
