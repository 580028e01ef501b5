"""Drawings a child or a parent noticed: what they must and must not look like."""
import pathlib
import sys
import unittest

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from assetgen import skel_phone, skel_play  # noqa: E402
from assetgen.cast import BUBBLE_TINTS  # noqa: E402


def rgba(img):
    return np.asarray(img.convert("RGBA")).astype(int)


class CallFrame(unittest.TestCase):
    def test_the_frame_is_white_right_up_to_the_window_on_every_side(self):
        sk = skel_phone.character_screen_bg()
        for slot, inner in (("frame_top", "bottom"), ("frame_bottom", "top"), ("frame_left", "right"),
                            ("frame_right", "left")):
            with self.subTest(slot):
                px = rgba(sk.images[slot])
                wx0, wy0, wx1, wy1 = skel_phone.FRAME_WINDOW
                # the edge that meets the window, without the corners beyond the window's span
                edge = {"bottom": px[-1, wx0:wx1], "top": px[0, wx0:wx1], "right": px[:, -1],
                        "left": px[:, 0]}[inner]
                self.assertGreaterEqual(edge[..., :3].min(), 245, f"a tinted hairline on the {inner} edge")


class Bubbles(unittest.TestCase):
    def test_the_animal_shows_through_a_clear_middle(self):
        for name, tint in BUBBLE_TINTS.items():
            with self.subTest(name):
                px = rgba(skel_play._bubble_img(tint))
                n = px.shape[0]
                y, x = np.mgrid[0:n, 0:n]
                r = np.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2)
                self.assertLessEqual(px[r < 64][..., 3].max(), 8, "the middle veils the animal")
                self.assertGreater(px[(r > 100) & (r < 110)][..., 3].mean(), 100, "no rim")


class Instruments(unittest.TestCase):
    def test_the_guitar_and_the_bass_guitar_do_not_look_alike(self):
        guitar = rgba(skel_play._instrument_picture("Guitar").resize((400, 400)))
        bass = rgba(skel_play._instrument_picture("bass_guitar").resize((400, 400)))
        shown_g, shown_b = guitar[..., 3] > 128, bass[..., 3] > 128
        overlap = (shown_g & shown_b).sum() / max(1, (shown_g | shown_b).sum())
        self.assertLess(overlap, 0.8, "the same outline")  # one picture tinted: 1.0
        colour_g = guitar[shown_g][:, :3].mean(axis=0)
        colour_b = bass[shown_b][:, :3].mean(axis=0)
        self.assertGreater(np.abs(colour_g - colour_b).sum(), 60, "the same colours")


class GameSky(unittest.TestCase):
    def test_no_balloon_is_painted_in_the_sky_of_the_balloon_game(self):
        _top, _bottom, _ground, deco = skel_phone._bg_themes()["boy_game"]
        self.assertNotIn("\U0001F388", deco)


if __name__ == "__main__":
    unittest.main()
