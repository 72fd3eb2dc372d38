#!/usr/bin/env python3
"""Writes two play-throughs by touches alone, from launch:
- level3-4-makeup-dressup.txt: level 3 (make-up), then on by its next-level button to level 4
  (dress-up) wearing that make-up, to the dress-up's ending;
- level4-dressup-alone.txt: level 4 chosen straight from the level select, no make-up pass.

Every position and wait is typed from the levels' descriptions (strip and button places,
list spacings, scroll-view places and sizes, locks) and the sizes of the art they stand on
(noted where used), not read from the game's code, so a wrong entry in the game's tables
shows as a pick that does not happen. Both levels are squashed to 0.8 about the screen
centre: a layer point (x, y) shows on the screen at (x, 512 + 0.8 (y - 512)).

  python3 tools/touch-scripts/make_levels3_4.py tools/touch-scripts
"""

import pathlib
import sys

from touchscript import Script as TouchScript

HOLD_FRAMES = 10  # a finger held still this long before letting go leaves a list unmoving


class Script(TouchScript):
    def __init__(self, title):
        super().__init__(squash=0.8)
        self.note(f"{title} (written by make_levels3_4.py).")

    def swipe(self, start, delta, then=0.4):
        """Drags by `delta` in 8-point moves, holds still, lets go: a list moves by delta."""
        self.emit("down", start)
        steps = int(max(abs(delta[0]), abs(delta[1])) // 8) + 1
        for i in range(1, steps + 1):
            self.emit("move", (start[0] + delta[0] * i / steps, start[1] + delta[1] * i / steps))
        end = (start[0] + delta[0], start[1] + delta[1])
        for _ in range(HOLD_FRAMES):
            self.emit("move", end)
        self.emit("up", end)
        self.wait(then)


def navigate(script, level):
    """The main menu's play button, character 1, then the level select's next button up to
    the level's page (each turn 0.7 s) and its thumbnail at (346, 547)."""
    script.note(f"Navigation: play, character 1, level {level}'s page and thumbnail.")
    script.wait(14)
    script.tap((153, 370), then=3)
    script.tap((177, 601), then=4)
    for _ in range(level - 1):
        script.tap((703, 525), then=1.2)
    script.tap((346, 547), then=0)
    # The loading screen takes 1 s to come and 4.5 s to load, then 1 s of cross-fade.
    script.wait(7)


# --- the make-up -----------------------------------------------------------------------------
# Category buttons: strip content x, and their drop below half the strip's height. The strip
# stands at (0, 10) in the bottom panel, which is centred at (384, 105 - 130); the panel is
# 300 high (its art), so the strip is 450 high and its content starts at y -165. The buttons
# stand on their feet (anchor (0.5, 0)) and are 160 high (their art).
CATEGORY_X = [174, 444, 774, 1074, 1294, 1574, 1854, 2134]
CATEGORY_DROP = [40, 20, 10, 10, 35, 20, 70, 50]
STRIP_BOTTOM = -25 - 150 + 10
BUTTON_HALF = 80


def category_button(k, strip_offset):
    return (CATEGORY_X[k - 1] + strip_offset, STRIP_BOTTOM + 225 - CATEGORY_DROP[k - 1] + BUTTON_HALF)


# The side cabinet rests centred at (73, 627) and is 190 x 640 (its art): the list's view
# stands at (-5, 90) from its bottom-left, i.e. at (-27, 397), and its items at x = half of
# (190 - 20) + 5. Tall lists (categories 1 and 4): items at 2450 - 260 (n - 1); short ones:
# 1500 - 160 (n - 1). The list rests at its bottom end (offset 0).
LIST_ORIGIN = (-27, 397)
ITEM_X = LIST_ORIGIN[0] + (190 - 20) / 2 + 5


def item(k, n, list_offset=0):
    tall = k in (1, 4)
    y = (2450 - 260 * (n - 1)) if tall else (1500 - 160 * (n - 1))
    return (ITEM_X, LIST_ORIGIN[1] + y + list_offset)


def play_makeup(script):
    script.note("Level 3: the 1.2 s lock, then the strip scrolls to its left end over 1 s.")
    script.wait(2.5)
    # (category, item, strip offset when tapped, how far the list is pulled down first)
    picks = [(1, 10, 0, 0), (2, 6, 0, 480), (3, 9, -600, 0), (4, 8, -600, 520), (5, 10, -600, 0),
             (6, 9, -1200, 0), (7, 10, -1200, 0), (8, 9, -1650, 0)]
    offset = 0
    for k, n, strip_offset, pull in picks:
        if strip_offset != offset:
            script.note(f"Swipe the strip left by {offset - strip_offset} to reach category {k}.")
            script.swipe((700, 100), (strip_offset - offset, 0))
            offset = strip_offset
        script.note(f"Category {k}: the cabinet comes (or swaps), its list settles; then item {n}.")
        script.tap(category_button(k, offset), then=3.6)
        if pull:
            script.swipe((ITEM_X, 500), (0, -pull))
        script.tap(item(k, n, -pull), then=1.7)
    script.note("The face is finished: the next-level button after 0.5 s, at (580, 790 + 130).")
    script.wait(1)
    script.tap((580, 920), then=0)
    # 1 s to the redirect, the tiled fade, the loading screen, the cross-fade.
    script.wait(8.5)


# --- the dress-up -----------------------------------------------------------------------------
# The category list stands at (20, 142), 666 high; its buttons are 112 x 120 (their art), so
# its inner container is 7 x 120 = 840 high, button k at y 780 - 175 (k - 1), x 56. Once the
# panel has settled (0.7 s + 0.5 s) it scrolls to its top over 0.5 s: offset 666 - 840.
def category(k, offset):
    return (20 + 56, 142 + 780 - 175 * (k - 1) + offset)


# Item lists stand at (642, 144), 666 high, in a 150-wide panel (its art): item l at
# x = 75 - (20, 30, 25, 25, 25)[k], the first at (inner height - half its height), each next
# one (its height + 35) lower. Thumbnails of categories 1 to 3 are 210 high (inner 11.5 x 210),
# of 4 and 5 130 high (inner 12.5 x 130). Opening a list scrolls it to its top over 1 s.
ITEM_OFFSET_X = [20, 30, 25, 25, 25]


def dress_item(k, l):
    h = 210 if k <= 3 else 130
    inner = (11.5 if k <= 3 else 12.5) * h
    y = int(inner - h / 2) - (h + 35) * (l - 1)
    return (642 + 75 - ITEM_OFFSET_X[k - 1], 144 + y + 666 - inner)


def play_dressup(script):
    script.note("Level 4: the category list scrolls to its top from 1.2 s to 1.7 s.")
    script.wait(2.5)
    offset = 666 - 840
    for k, l in [(1, 2), (2, 3), (3, 1), (4, 4), (5, 2)]:
        if k == 5:
            script.note("Swipe the category list up to its bottom end to reach category 5.")
            script.swipe((76, 300), (0, -offset))
            offset = 0
            script.wait(0.5)
        script.note(f"Category {k}: the panel slides in (0.3 s), its list shows and scrolls (0.2 s + 1 s); item {l}.")
        script.tap(category(k, offset), then=1.8)
        script.tap(dress_item(k, l), then=0.8)
    script.note("Dressed: the next-level button after 0.5 s, at (580, -130 + 130).")
    script.wait(0.5)
    script.tap((580, 0), then=2)


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    both = Script("Levels 3 and 4 from launch: the make-up, then the dress-up wearing it")
    navigate(both, 3)
    play_makeup(both)
    play_dressup(both)
    (folder / "level3-4-makeup-dressup.txt").write_text(both.text())
    alone = Script("Level 4 from launch, chosen on the level select: the dress-up with no make-up pass")
    navigate(alone, 4)
    play_dressup(alone)
    (folder / "level4-dressup-alone.txt").write_text(alone.text())


if __name__ == "__main__":
    main()
