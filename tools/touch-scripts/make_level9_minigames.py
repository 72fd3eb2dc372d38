#!/usr/bin/env python3
"""Writes level9-minigames.txt: the three mini-games from launch, by touches alone.

Every number is typed from the games' descriptions (card, button, bucket, tray and home
positions, speeds, locks and waits), not read from the game's code. The hub, its picture
choice and the balloon game are squashed to 0.8 about the screen centre, the colouring and
the jigsaw to 0.7: a point (x, y) of a layer squashed by s shows at (x, 512 + s (y - 512)).

The script does not depend on where the balloons rise or how the tray is shuffled: it
sweeps a row the balloons must cross, and tries each tray place on every home. With
--seed the run replays exactly.

  python3 tools/touch-scripts/make_level9_minigames.py > tools/touch-scripts/level9-minigames.txt
"""

from touchscript import Script

script = Script()
emit, wait, comment = script.emit, script.wait, script.note


def tap(p, squash, then=0.5):
    script.tap(p, squash, then=then)


def stroke(points, squash, step=6.0):
    script.drag(points[0], points[1:], squash, step)


NAV = 0.8  # the menus, the level select, the hub and the balloon game
PAINT = 0.7  # the colouring and the jigsaw

comment("Level 9 from launch, by touches alone (written by make_level9_minigames.py).")
comment("Navigation: the play button, character 1, eight page turns, level 9's thumbnail.")
wait(14.0)
tap((153, 370), NAV, then=3.0)                              # the main menu's play button
tap((177, 601), NAV, then=4.0)                              # character 1
for _ in range(8):
    tap((703, 525), NAV, then=1.0)                          # next page; a turn takes 0.7 s
tap((346, 547), NAV, then=8.0)                              # level 9; 1 s, the 4.5 s loading, a 1 s fade

HUB_CARDS = {1: (204, 581), 2: (547, 581), 3: (384, 244)}

comment("The hub: the balloon pop (game 2) opens at once.")
tap(HUB_CARDS[2], NAV, then=2.5)

# Balloons rise 900 points in 15 s from y -250; the row at y 520 is crossed by every balloon
# between x 91 and 656, a sweep of taps 50 apart catches each one more than once.
def sweep_balloons(seconds):
    end = script.clock + seconds
    while script.clock < end:
        for x in range(100, 660, 50):
            tap((x, 520), NAV, then=0)
        wait(0.2)

comment("The balloons, popped as they cross y 520 until the third bad one ends the game (lives 3 to 0).")
wait(4.5)                        # the lives drop in; the first balloon comes 4.5 s after the start
sweep_balloons(110)
comment("The game-over pop-up: replay at (496, 355).")
tap((496, 355), NAV, then=2.5)
wait(4.5)
sweep_balloons(110)
comment("The game-over pop-up again: its menu button at (269, 355) returns to the hub.")
tap((269, 355), NAV, then=3.0)

comment("The colouring (game 3), picture 2.")
tap(HUB_CARDS[3], NAV, then=2.5)      # the picture choice; its cards grow in over 1 s
tap(HUB_CARDS[2], NAV, then=3.2)      # picture 2; 0.6 s press, 1 s fade, 1.05 s intro

# The colour tray stands at (384, 96), the strip 23 in and 10 up from its left bottom
# corner, buckets at x 80 + 100 (k - 1), standing on the middle of the tray less 60.
def bucket(k):
    tap((384 - 323 + 23 + 80 + 100 * (k - 1), 96), PAINT, then=0.7)


def zigzag(left, right, bottom, top, rows):
    points = [(384, 695)]            # every stroke begins on the picture
    for i in range(rows + 1):
        y = bottom + (top - bottom) * i / rows
        points += [(left, y), (right, y)] if i % 2 == 0 else [(right, y), (left, y)]
    return points

TOOLS = {"paint": (153, 260), "camera": (307, 260), "clear": (461, 260), "undo": (615, 260)}
bucket(1)
stroke(zigzag(150, 330, 420, 560, 6), PAINT)
bucket(4)
stroke(zigzag(380, 600, 640, 760, 5), PAINT)
bucket(6)
stroke(zigzag(180, 300, 800, 900, 4), PAINT)
comment("Clear, then the paint tool wakes buckets 1 to 9 (0.3 s); paint again and save.")
tap(TOOLS["clear"], PAINT, then=1.2)
tap(TOOLS["paint"], PAINT, then=0.8)
bucket(3)
stroke(zigzag(200, 560, 450, 900, 10), PAINT)
tap(TOOLS["camera"], PAINT, then=1.2)
comment("Out through the exit prompt: the menu at (68, -90), then Yes at (284, 150) of the prompt, which shows squashed 0.8.")
tap((68, -90), PAINT, then=0.6)
tap((284, 150), NAV, then=2.0)
comment("The level select is still on page 9: level 9 again.")
tap((346, 547), NAV, then=8.0)

comment("The jigsaw (game 1), picture 1.")
tap(HUB_CARDS[1], NAV, then=2.5)
tap(HUB_CARDS[1], NAV, then=3.0)

HOMES = [(209, 851), (390, 823), (566, 850), (178, 669), (390, 668), (599, 668),
         (209, 484), (388, 483), (568, 484), (178, 331), (388, 302), (600, 331)]
SLOTS = [(148, 60), (312, 55), (461, 60), (628, 61)]
comment("Each tray place tried on every home: a wrong drop flies back within the 0.6 s lock.")
comment("Pieces are pressed 30 below the place's centre (on every thumbnail, at least 80 tall): once the")
comment("picture is done and the hub is back, those presses fall below its cards.")
for tray_pass in range(3):
    for slot in SLOTS:
        for home in HOMES:
            emit("down", (slot[0], slot[1] - 30), PAINT)
            emit("move", home, PAINT)  # the drop marker follows only moves
            emit("up", home, PAINT)
            wait(0.7)
    wait(2.0)                          # a refill fades in by 0.1 s per place in the order
wait(4.0)
comment("The finished picture returns to the hub; its back button leads to the level select.")
tap((78, 900), NAV, then=2.0)

print(script.text(), end="")
