#!/usr/bin/env python3
"""Writes level2-backspa.txt: a play-through of level 2 from launch, by touches alone.

Every number below is typed from the level's description (tool places, stamp offsets,
checkpoints, pimples, marks, stones, waits), not read from the game's code. The back spa
and the screens before it are squashed to 0.8 about the screen centre: a point (x, y) of
their layers shows on the screen at (x, 512 + 0.8 (y - 512)). The close-up grows to full
size in 1 s and then shares the layer's points.

  python3 tools/touch-scripts/make_level2_backspa.py > tools/touch-scripts/level2-backspa.txt
"""

from touchscript import Script, lane_to, nearest_first, shifted

script = Script(squash=0.8, step=6.0)  # finger travel per event, in layer points
note, wait, tap, drag = script.note, script.wait, script.tap, script.drag


CHECKPOINTS = [(302, 526), (344, 542), (388, 546), (434, 544), (474, 530), (302, 488), (348, 496),
               (392, 500), (432, 500), (478, 490), (306, 446), (358, 450), (408, 450), (462, 450),
               (306, 400), (366, 400), (414, 404), (458, 398), (314, 354), (366, 362), (408, 356),
               (454, 356), (328, 314), (382, 322), (426, 316), (462, 308), (344, 284), (398, 284)]
PIMPLES = [(288, 716), (290, 516), (292, 266), (550, 702), (524, 270)]
PLASTERS = [(292, 722), (300, 522), (298, 276), (554, 708), (512, 278)]
STONES = [(382, 524), (386, 460), (386, 390), (384, 318)]
HELD_ABOVE = (0, -70)  # the towel, the close-up's tools and the stones stand 70 above the finger

note("Level 2 from launch, by touches alone (written by make_level2_backspa.py).")
note("Navigation: the main menu's play button, character 1, the next page, level 2's thumbnail.")
wait(14)
tap((153, 370), then=3)   # play, once the menu has come in
tap((177, 601), then=4)   # character 1
tap((703, 525), then=1.5)  # the next page (0.7 s)
tap((346, 547), then=0)   # level 2, where level 1 was on the first page
# The loading screen takes 1 s to come and 4.5 s to load; the back spa takes input at once.
wait(8)

note("Step 1: the cream; each move's stamps run back toward the previous point, 60 left and 100 below.")
rest = (260, 134)
drag(rest, nearest_first(rest, shifted(CHECKPOINTS, (60, 100))))
wait(1)
note("Step 2: the towel, stamps 20 left and 20 above the finger.")
rest = (502, 102)
drag(rest, nearest_first(rest, shifted(CHECKPOINTS, (20, -20))))
note("Step 3: the close-up opens from its tool once the first two have left (0.5 s + 0.5 s), in 1 s.")
wait(1.5)
tap((258, 102), then=1.5)
note("The mist reaches 50 right of and 160 above the finger.")
rest = (162, 136)
drag(rest, nearest_first(rest, shifted(PIMPLES, (-50, -160))))
wait(0.5)
note("Step 4: the swab reaches 160 above the finger.")
rest = (392, 58)
drag(rest, nearest_first(rest, shifted(PIMPLES, (0, -160))))
wait(0.5)
note("Step 5: an ice cube on each pimple; the tool is back 2.9 s after each.")
rest = (608, 54)
for target in shifted(PIMPLES, HELD_ABOVE):
    drag(rest, lane_to(rest, target))
    wait(3.2)
note("Step 6: the plasters come in 2 s after the fifth cube, in 0.5 s; one on each pimple.")
rest = (386, 66)
for target in shifted(PLASTERS, HELD_ABOVE):
    drag(rest, lane_to(rest, target))
    wait(0.5)
note("Step 7: the close-up closes 2.5 s after the fifth plaster, in 0.3 s; then the stones in order.")
wait(3)
rest = (510, 92)
for target in shifted(STONES, HELD_ABOVE):
    drag(rest, [target])
    wait(0.5)
note("The ending: the next-level button at (580, 920), 4 s after the fourth stone.")
wait(4)
tap((580, 920), then=2)

print(script.text(), end="")
