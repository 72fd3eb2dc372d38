"""The jigsaw cut: neighbours share their edge (one's tab is the other's hole), each image is
centred on the home the game gives its piece, and that home is the middle of the piece."""

import os
import pathlib
import re
import sys
import tomllib
import unittest

sys.path.insert(0, os.environ.get("GV_PIPELINE_DIR", str(pathlib.Path(__file__).resolve().parents[3] / "tools/assets")))

from gvassets import jigsaw  # noqa: E402

CUT_FILE = pathlib.Path(__file__).resolve().parents[3] / "assets/images/minigames/jigsaw/JigsawView10.jigsaw.toml"
# The homes of the twelve pieces, as the game's description gives them.
HOMES = [(209, 851), (390, 823), (566, 850), (178, 669), (390, 668), (599, 668),
         (209, 484), (388, 483), (568, 484), (178, 331), (388, 302), (600, 331)]
NUMBER = re.compile(r"-?\d+(?:\.\d+)?")


def points(path: str) -> list[tuple[float, float]]:
    values = [float(v) for v in NUMBER.findall(path)]
    return list(zip(values[0::2], values[1::2]))


class JigsawCutTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cut = tomllib.loads(CUT_FILE.read_text(encoding="utf-8"))
        cls.pieces = {piece["name"]: piece for piece in jigsaw.pieces(cls.cut, "cut")}

    def outline(self, k):
        return jigsaw.piece_outline(self.cut, (k - 1) // 3, (k - 1) % 3)

    def test_each_image_is_centred_on_the_home_and_the_home_is_the_middle_of_the_piece(self):
        left, top = 72.5, 942.5  # the picture's top-left corner in design points
        for k, (hx, hy) in enumerate(HOMES, 1):
            piece = self.pieces[f"JigsawView10_UseItms_1_{k}.png"]
            vx, vy, vw, vh = (float(v) for v in piece["viewbox"].split())
            self.assertAlmostEqual(left + vx + vw / 2, hx, places=3, msg=f"piece {k}")
            self.assertAlmostEqual(top - (vy + vh / 2), hy, places=3, msg=f"piece {k}")
            _, (l, t, r, b) = self.outline(k)
            self.assertLessEqual(abs(left + (l + r) / 2 - hx), 3, f"piece {k}")
            self.assertLessEqual(abs(top - (t + b) / 2 - hy), 3, f"piece {k}")
            self.assertTrue(vx <= l and vy <= t and vx + vw >= r and vy + vh >= b, f"piece {k} is cut off")

    def test_neighbours_share_one_edge_with_a_tab_on_one_side_only(self):
        for k in range(1, 13):
            row, column = (k - 1) // 3, (k - 1) % 3
            mine = set((round(x, 1), round(y, 1)) for x, y in points(self.outline(k)[0]))
            for neighbour in ([k + 1] if column < 2 else []) + ([k + 3] if row < 3 else []):
                theirs = set((round(x, 1), round(y, 1)) for x, y in points(self.outline(neighbour)[0]))
                shared = mine & theirs
                self.assertGreaterEqual(len(shared), 12, f"pieces {k} and {neighbour} do not share their tab")
                # One of the two bulges past the shared edge line.
                if neighbour == k + 1:
                    edge = (column + 1) * 211
                    reach = [x - edge for x, _ in shared]
                else:
                    edge = (row + 1) * 183
                    reach = [y - edge for _, y in shared]
                self.assertGreater(max(abs(v) for v in reach), 40, f"pieces {k} and {neighbour}: no tab")

    def test_thumbnails_fit_the_tray_places_without_overlapping(self):
        for k in range(1, 13):
            thumb = self.pieces[f"JigsawView10_Thumb_2_{k}.png"]
            self.assertLess(thumb["width"], 149, f"thumbnail {k}")  # the nearest places are 149 apart


if __name__ == "__main__":
    unittest.main()
