#!/usr/bin/env python3
"""Writes level6-pumpkin.txt: a play-through of level 6 from launch, by touches alone.

Every number below is typed from the level's description (the lists' places, sizes and
gaps, their timings, the next-level button), with the sizes of the art it lays out (the
category buttons are 134 points square, the part cards 104, the list board 150 wide), not
read from the game's code, so a wrong entry in the game's own tables shows as a tap that
misses. The screens are squashed to 0.8 about the screen centre: a point (x, y) of their
layers shows on the screen at (x, 512 + 0.8 (y - 512)).

  python3 tools/touch-scripts/make_level6_pumpkin.py > tools/touch-scripts/level6-pumpkin.txt
"""

from touchscript import Script

script = Script(squash=0.8)
note, emit, wait, tap = script.note, script.emit, script.wait, script.tap
PUSH_STEP = 12.0  # finger travel per event while pushing a list, in layer points


def push(x, times, then=1.5):
    """Pushes a list up past its last button, `times` times: it rests at its bottom end."""
    for _ in range(times):
        emit("down", (x, 250))
        y = 250.0
        while y < 790:
            y = min(790.0, y + PUSH_STEP)
            emit("move", (x, y))
        emit("up", (x, y))
        wait(0.3)
    wait(then)


# The category list: the view at (9, 142), 666 high; its container 7 x 134 = 938 high, the
# buttons 134 + 55 apart from the whole part of (938 - 67) = 871 down, at x 9 + 67 = 76.
CATEGORY_X = 9 + 134 / 2
CATEGORY_Y = [871 - 189 * (k - 1) for k in range(1, 6)]
CATEGORY_AT_TOP = [142 + 666 - 938 + y for y in CATEGORY_Y]    # scrolled to its top
CATEGORY_AT_BOTTOM = [142 + y for y in CATEGORY_Y]             # pushed to its bottom end
# A part list: the view at (612, 144), 666 high; its container 13 x 104 = 1352 high, the
# cards 104 + 30 apart from the whole part of (1352 - 52) = 1300 down, at x 612 + 150 / 2.
ITEM_X = 612 + 150 / 2
ITEM_Y = [1300 - 134 * (l - 1) for l in range(1, 11)]
ITEM_AT_TOP = [144 + 666 - 1352 + y for y in ITEM_Y]
ITEM_AT_BOTTOM = [144 + y for y in ITEM_Y]
LIST_SHOWN = 0.3 + 0.2 + 1.0  # the panel's move, the wait, the scroll to the top
NEXT_BUTTON = (580, 0)

note("Level 6 from launch, by touches alone (written by make_level6_pumpkin.py).")
note("Navigation: the main menu's play button, character 1, five pages on, level 6's thumbnail.")
wait(14)
tap((153, 370), then=3)   # play, once the menu has come in
tap((177, 601), then=4)   # character 1
for _ in range(5):
    tap((703, 525), then=1.3)  # the next page; a turn takes 0.7 s
tap((346, 547), then=0)   # level 6 on the sixth page
built = script.clock + 1.0 + 4.5  # the loading screen after 1 s, the pumpkin 4.5 s later
note(f"The pumpkin is built at {built:.4f} s; its categories are in 3.5 s later.")
script.clock = built + 1.0 + 3.5 + 0.5

# (category, part): parts 1 to 5 show at the top of a list, 7 to 10 at its bottom end.
for k, l in [(1, 8), (2, 4), (3, 10), (4, 2), (5, 9)]:
    note(f"Category {k}, part {l}.")
    if k == 4:
        push(CATEGORY_X, 2)   # categories 4 and 5 are below the first screenful
    at = CATEGORY_AT_TOP if k <= 3 else CATEGORY_AT_BOTTOM
    tap((CATEGORY_X, at[k - 1]), then=LIST_SHOWN + 0.3)
    if l >= 7:
        push(ITEM_X, 3)
        tap((ITEM_X, ITEM_AT_BOTTOM[l - 1]), then=1.0)
    else:
        tap((ITEM_X, ITEM_AT_TOP[l - 1]), then=1.0)
note("The stars fall; the next-level button comes out 0.5 s after the last part.")
wait(1.0)
tap(NEXT_BUTTON, then=2.0)

print(script.text(), end="")
