#!/usr/bin/env python3
"""Writes level5-nailsalon.txt: a play-through of level 5 from launch, both passes, by touches alone.

Every number below is typed from the level's description (tool rest places, probe offsets,
bubbles, drops, scrapes, hairs, checkpoints, bottles, the side list, nails, waits), not read
from the game's code. The salon and the screens before it are squashed to 0.8 about the
screen centre: a point (x, y) of their layers shows on the screen at (x, 512 + 0.8 (y - 512)).
The side list's swatches stand where its content (offset 0 once it has scrolled back) puts
them: the panel at (73, 332), 146 points wide as its image is, the list 115 above its bottom.

  python3 tools/touch-scripts/make_level5_nailsalon.py > tools/touch-scripts/level5-nailsalon.txt
"""

from touchscript import Script, lane_to, nearest_first, shifted

script = Script(squash=0.8, step=6.0)  # finger travel per event, in layer points
emit = script.emit
note, wait, tap, drag = script.note, script.wait, script.tap, script.drag


BUBBLES = [(282, 467), (376, 509), (436, 455), (498, 373), (371, 422), (291, 396), (308, 312), (401, 339),
           (476, 304), (350, 580), (346, 673), (331, 767), (411, 726), (417, 638), (432, 547), (263, 718),
           (277, 647), (295, 554), (167, 600), (200, 538), (240, 452), (423, 383), (548, 421), (591, 484),
           (524, 353), (350, 378), (217, 641), (256, 582), (379, 308)]
DROPS = [(168, 601), (206, 542), (253, 478), (270, 396), (294, 327), (373, 312), (460, 318), (548, 375),
         (592, 467), (461, 408), (363, 392), (320, 483), (406, 446), (437, 517), (364, 541), (282, 560),
         (261, 647), (345, 620), (342, 726), (426, 607), (424, 722), (263, 729), (372, 483), (314, 409),
         (415, 365), (506, 377)]
INJURIES = [(493, 388), (277, 477)]
HAIRS = [(461, 555), (377, 579), (260, 693), (272, 377), (530, 396)]
CHECKPOINTS = [(613, 608), (621, 632), (635, 653), (425, 858), (421, 889), (419, 922), (320, 892), (315, 925),
               (310, 952), (248, 845), (241, 877), (234, 914), (139, 706), (126, 731), (113, 750)]
PAINTED_NAILS = [(669, 574), (459, 831), (356, 857), (282, 809), (170, 659)]


def rub_over(start, spot, events):
    """Presses at start, goes to spot, then rubs 2 points either side of it."""
    emit("down", start)
    at = start
    dx, dy = spot[0] - at[0], spot[1] - at[1]
    n = max(1, int(((dx * dx + dy * dy) ** 0.5) // script.step) + 1)
    for i in range(1, n + 1):
        emit("move", (at[0] + dx * i / n, at[1] + dy * i / n))
    for i in range(events):
        emit("move", (spot[0] + (2 if i % 2 else -2), spot[1]))
    emit("up", spot)


note("Level 5 from launch, by touches alone (written by make_level5_nailsalon.py).")
note("Navigation: the main menu's play button, character 1, four pages on, level 5's thumbnail.")
wait(14)
tap((153, 370), then=3)
tap((177, 601), then=4)
for _ in range(4):
    tap((703, 525), then=1.2)  # a page turn takes 0.7 s
tap((346, 547), then=0)
# The loading screen takes 1 s to come and 4.5 s to load; the salon's first tools are in
# by 2.2 s and the soap opens at 1.5 s.
wait(10)

note("Step 1: the soap, probe 50 above the finger, over the 29 bubbles' places.")
rest = (129, 66)
drag(rest, nearest_first(rest, shifted(BUBBLES, (0, -50))))
wait(1.5)
note("Step 2: the shower, probe 150 left of the finger, over the bubbles again.")
rest = (355, 99)
drag(rest, nearest_first(rest, shifted(BUBBLES, (150, 0))))
wait(1.5)
note("Step 3: the towel, probe 50 above the finger, over the 26 drops (they bob up to 30 down).")
rest = (609, 66)
drag(rest, nearest_first(rest, shifted(DROPS, (0, -50 + 15))))
note("The second group comes in 0.5 s later; the care wand opens 1.5 s after that.")
wait(3)
note("Step 4: the care wand, probe 30 left of and 15 below the finger, 90 events on each scrape.")
rest = (232, 98)
for scrape in shifted(INJURIES, (30, 15)):
    rub_over(rest, scrape, 90)
    wait(0.6)
wait(1)
note("Step 5: the scissors, probe 80 left of and 50 above the finger, over the five hairs.")
rest = (520, 70)
drag(rest, nearest_first(rest, shifted(HAIRS, (80, -50))))
note("The lemon comes in 0.5 s + 1 s later and opens at 2 s.")
wait(3)
note("Step 6: the lemon, 55 above the finger, up the nails over the 15 checkpoints.")
rest = (395, 64)
drag(rest, nearest_first(rest, shifted(CHECKPOINTS, (0, -55))))
note("The painting pass follows 1.5 s later through a 1 s fade; its bottles are in 1.7 s after.")
wait(5)
note("Step 7: the polish bottle, then colour 9, shown at the list's foot once it has scrolled back.")
tap((296, 50), then=3.2)
tap((73, 357), then=1.8)
note("The brush paints 50 below the finger: up each nail.")
rest = (615, 724)
strokes = []
for x, y in PAINTED_NAILS:
    strokes += [(x, y + 30), (x, y + 110)]
drag(rest, strokes)
wait(0.6)
note("Step 8: the designs' jar, then design 8; the done button comes out with it.")
tap((451, 40), then=3.2)
tap((73, 452), then=1.8)
note("Step 9: done at (711, 800); the next-level button 0.5 s later at (580, 920).")
tap((711, 800), then=1.5)
tap((580, 920), then=2)

print(script.text(), end="")
