#!/usr/bin/env python3
"""Writes level1-spa.txt: a play-through of level 1 from launch, by touches alone.

Every number below is typed from the level's description (tool rest positions, probe
offsets, checkpoints, drops, hairs, pimples, items), not read from the game's code, so a
wrong entry in the game's own tables shows as a step that does not complete. The spa and
the screens before it are squashed to 0.8 about the screen centre: a point (x, y) of their
layers shows on the screen at (x, 512 + 0.8 (y - 512)).

  python3 tools/touch-scripts/make_level1_spa.py > tools/touch-scripts/level1-spa.txt
"""

from touchscript import Script, nearest_first, under

script = Script(squash=0.8, step=6.0)  # finger travel per event, in layer points
note, wait, tap, drag = script.note, script.wait, script.tap, script.drag


def zigzag(y, legs, left=270, right=470):
    return [((right if leg % 2 == 0 else left), y) for leg in range(legs)]


CHECKPOINTS = [(341, 797), (434, 797), (484, 786), (385, 796), (299, 790), (257, 758), (434, 763), (336, 752),
               (380, 710), (248, 631), (311, 622), (285, 591), (260, 561), (303, 527), (256, 594), (348, 496),
               (400, 500), (440, 524), (467, 564), (492, 603), (504, 659), (452, 616), (462, 593), (439, 582),
               (395, 764), (277, 623), (491, 632)]
DROPS = [(292, 785), (360, 791), (433, 789), (362, 747), (377, 698), (373, 652), (429, 604), (317, 610),
         (245, 622), (277, 573), (310, 529), (356, 498), (486, 602), (451, 550)]  # 15 and 16 never show
HAIRS = [(421, 726), (429, 732), (442, 737), (458, 744), (475, 748), (434, 734), (491, 747),
         (322, 727), (316, 730), (307, 735), (291, 742), (274, 747), (298, 739), (256, 747)]
PIMPLES = [(458, 786), (360, 726), (298, 597), (280, 542), (486, 612), (445, 538)]
PADS = [(283, 645), (456, 644)]
COVERS = [(290, 682), (453, 687)]
NOSE_STRIP = (372, 607)

note("Level 1 from launch, by touches alone (written by make_level1_spa.py).")
note("Navigation: the main menu's play button, character 1, level 1's thumbnail.")
wait(14)
tap((153, 370), then=3)   # play, once the menu has come in
tap((177, 601), then=4)   # character 1
tap((346, 547), then=0)   # level 1 on the first page
# The loading screen takes 1 s to come and 4.5 s to load; the spa is built then and
# takes input 1.2 s later; its first tools are in by 2.75 s.
wait(10)

note("Step 1: the first cream, probe 50 above the finger, over the checkpoints.")
rest = (161, 81)
drag(rest, nearest_first(rest, under(CHECKPOINTS, (0, 50))))
wait(2)
note("Step 2: the shower, probe 150 above the finger, over the face.")
drag((380, 120), zigzag(470, 4))
wait(2.5)
note("Step 3: the towel over the fourteen drops (they bob up to 30 points down).")
rest = (615, 79)
drag(rest, nearest_first(rest, under(DROPS, (0, 50 + 15))))
wait(4)
note("Step 4: the face mask, probe at (-60, 100) from the finger.")
rest = (161, 78)
drag(rest, nearest_first(rest, under(CHECKPOINTS, (-60, 100))))
wait(2)
note("Step 5: the shower again.")
drag((379, 120), zigzag(470, 4))
wait(2.5)
note("Step 6: the towel again.")
rest = (612, 79)
drag(rest, nearest_first(rest, under(DROPS, (0, 50 + 15))))
wait(4)
note("Step 7: the tweezers, probe at (-80, 50), slowly over the brows: one hair an event.")
script.step = 3.0
rest = (226, 72)
drag(rest, nearest_first(rest, under(HAIRS, (-80, 50))))
script.step = 6.0
wait(2.5)
note("Step 8: the pimple tool, probe 130 above the finger.")
rest = (564, 84)
drag(rest, nearest_first(rest, under(PIMPLES, (0, 130))))
wait(4)
note("Step 9: two eye pads from their box, probe 50 above the finger, one drag each.")
for pad in under(PADS, (0, 50)):
    drag((238, 80), [pad])
    wait(1)
wait(1)
note("Step 10: two eye covers, probe 130 above the finger; then 5 s of waiting.")
for cover in under(COVERS, (0, 130)):
    drag((553, 78), [cover])
    wait(1)
wait(6)
note("Step 11: the nose strip; it peels off after 4 s.")
drag((243, 73), under([NOSE_STRIP], (0, 50)))
wait(5.5)
note("Step 12: the spray, 70 events with the tool (50 above the finger) at y 496 or more.")
drag((547, 118), zigzag(560, 3))
wait(4)
note("Step 13: the steamer, as the spray.")
drag((384, 118), zigzag(560, 3))
wait(3)
note("The ending: the next-level button at (580, 930).")
tap((580, 930), then=2)

print(script.text(), end="")
