#!/usr/bin/env python3
"""Writes level7-lollipop.txt or level8-cocktail.txt: a play-through of level 7 or 8 from
launch, by touches alone.

Every number below is typed from the levels' descriptions (tool and supply positions, where
each ingredient is dropped, the cream's stops, the decoration buttons, the waits), not read
from the game's code, so a wrong entry in the game's own tables shows as a step that does
not complete. The screens are squashed to 0.8 about the screen centre: a point (x, y) of
their layers shows on the screen at (x, 512 + 0.8 (y - 512)).

  python3 tools/touch-scripts/make_treats.py 7 > tools/touch-scripts/level7-lollipop.txt
  python3 tools/touch-scripts/make_treats.py 8 > tools/touch-scripts/level8-cocktail.txt
"""

import sys

from touchscript import Script

script = Script(squash=0.8, step=8.0)  # finger travel per event, in layer points
note, wait, tap = script.note, script.wait, script.tap


def drag(start, end, then=0.5):
    script.drag(start, [end], then=then)


def to_level(level):
    note(f"Navigation: the main menu's play button, character 1, then {level - 1} pages on to level {level}.")
    wait(14)
    tap((153, 370), then=3)  # play, once the menu has come in
    tap((177, 601), then=4)  # character 1
    for _ in range(level - 1):
        tap((703, 525), then=1.2)  # next page: the pager moves 0.7 s
    tap((346, 547), then=0)  # the thumbnail of the page shown
    # The loading screen takes 1 s to come, 4.5 s to load and 1 s to cross-fade.
    wait(10)


def lollipop():
    to_level(7)
    note("The bowl: the jug slides in to (664, 277); input waits 1.5 s. It pours when it is")
    note("brought within 60 of (543, 480); the water fades in over 3 s, then the sugar bowl slides")
    note("in to (110, 232) (0.8 s) and input waits 1.5 s.")
    drag((664, 277), (543, 480), then=5)
    note("The sugar cubes ride 50 above the finger and drop within 80 of the bowl (389, 245) + (0, 150).")
    drag((110, 232), (389, 345), then=2.5)
    note("The syrup and the secret bottles, each from (664, 277) to within 60 of (504, 421).")
    drag((664, 277), (504, 421), then=5)
    drag((664, 277), (504, 421), then=5)
    note("The moulds: the cream tool comes to (373, 676); each tap fills a mould in 1 s and the tool")
    note("moves to the next stop in 0.5 s.")
    for stop in [(373, 676), (361, 556), (353, 413), (675, 723), (688, 603), (686, 470)]:
        tap(stop, then=1.8)
    wait(0.5)
    note("The freezer at (386, 497), tapped above where the plate will stand; it opens in 0.4 s.")
    tap((386, 760), then=1.2)
    note("The plate at (402, 451): the door closes, the bar fills, the decoration comes 5.7 s later")
    note("and waits 2 s for input.")
    tap((402, 451), then=8.2)
    note("The decoration: each category at its rest place, then an item of the tray at (384, 8):")
    note("item i at x 384 - 350 + 80 + 135 i.")
    for category, item in [((166, 276), 2), ((395, 276), 0), ((609, 278), 4)]:
        tap(category, then=1.6)
        tap((384 - 350 + 80 + 135 * item, 8), then=0.6)
    wait(1)
    note("The ending: the next-level button at (580, 830).")
    tap((580, 830), then=2)


def cocktail():
    to_level(8)
    glass = (418, 472)
    note("The goblet: the second choice at (258, 182) onto the glass at (418, 472); input is off for")
    note("2 s, the jug comes 1 s later over 0.7 s.")
    drag((258, 182), glass, then=2.2)
    note("The jug from (360, 146); the sugar plate comes 4 s after the pour, over 0.7 s.")
    drag((360, 146), glass, then=5)
    note("Three spoons of sugar; the ice bowl 1 s after the third, over 0.7 s.")
    for _ in range(3):
        drag((360, 146), glass, then=0.4)
    wait(1.6)
    note("Three ice cubes; the fruits 0.5 s after the third, over 1 s.")
    for _ in range(3):
        drag((360, 146), glass, then=0.4)
    wait(1.6)
    note("The third fruit at (492, 196); input off for 2 s, the straws come 0.5 s later over 1 s.")
    drag((492, 196), glass, then=2.2)
    note("The fifth straw at (640, 150); input off for 2 s.")
    drag((640, 150), glass, then=2.5)
    note("The ending: the next-level button at (580, 830), towards the mini-game hub.")
    tap((580, 830), then=2)


level = sys.argv[1] if len(sys.argv) > 1 else "7"
note(f"Level {level} from launch, by touches alone (written by make_treats.py).")
lollipop() if level == "7" else cocktail()
print(script.text(), end="")
