#!/usr/bin/env python3
"""Draws every item of a screen's families on all three friends, so that one look shows whether
each lipstick lands on the lips and each costume fits each body:
fit_sheet.py --assets build/<name>/assets --screen makeup --out makeup_fit.png

A screen is its stack of images (name pattern, centre in design points, y up), drawn in order on
the screen's background area; each row of the sheet is one friend, each column one item number,
and one sheet block per category shows that category's item n over the friend's base stack.
"""

import argparse
import base64
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from gvassets import png, tooling  # noqa: E402

# (image pattern, centre x, centre y); {c} is the friend, {n} the item.
SCREENS = {
    "makeup": {
        "frame": (130, 300, 520, 660),  # design box shown: left, bottom, width, height
        "base": [("MK_Character_WhitePart.png", 383, 526), ("MK_UseItems_3_1.png", 381, 521),
                 ("MK_Character_{c}.png", 374, 505), ("MK_EyeBrow.png", 380, 574),
                 ("MK_UseItems_2_1.png", 380, 384), ("MK_UseItems_4_1.png", 381, 531),
                 ("MK_UseItems_1_1.png", 373, 509)],
        "categories": [("MK_UseItems_1_{n}.png", 373, 509, 6), ("MK_UseItems_2_{n}.png", 380, 384, 4),
                       ("MK_UseItems_3_{n}.png", 381, 521, 1), ("MK_UseItems_4_{n}.png", 381, 531, 5),
                       ("MK_UseItems_5_{n}.png", 384, 537, 3), ("MK_UseItems_6_{n}.png", 382, 438, 3),
                       ("MK_UseItems_7_{n}.png", 386, 383, 7), ("MK_UseItems_8_{n}.png", 382, 485, 3)],
    },
    "dressup": {
        "frame": (150, 60, 440, 920),
        "base": [("DressupView_CharecterWhitepart.png", 362, 878), ("DressupView_EyeBall1.png", 362, 876),
                 ("DressupView_Charecter{c}.png", 388, 516), ("DressupView_CharecterEyebrow.png", 362, 890),
                 ("DressupView_EyeLash1.png", 362, 878), ("DressupView_Lips1.png", 362, 840),
                 ("DressupView_UseItem2_1.png", 358, 490), ("DressupView_UseItem4_1.png", 364, 776),
                 ("DressupView_UseItem5_1.png", 364, 148)],
        "categories": [("DressupView_UseItem1_{n}.png", 360, 866, 99), ("DressupView_UseItem2_{n}.png", 358, 490, 6),
                       ("DressupView_UseItem3_{n}.png", 366, 842, 99), ("DressupView_UseItem4_{n}.png", 364, 776, 7),
                       ("DressupView_UseItem5_{n}.png", 364, 148, 8)],
    },
}
SCALE = 0.5


def image_tag(assets, name, x, y, left, top):
    try:
        data = (assets / name).read_bytes()
        w, h = png.size(data)
    except (OSError, png.PngError):
        return f'<text x="{(x - left) * SCALE}" y="{(top - y) * SCALE}" fill="red" font-size="10">{name}?</text>'
    href = "data:image/png;base64," + base64.b64encode(data).decode()
    return (f'<image x="{(x - w / 2 - left) * SCALE:.1f}" y="{(top - y - h / 2) * SCALE:.1f}" '
            f'width="{w * SCALE:.1f}" height="{h * SCALE:.1f}" href="{href}"/>')


def cell(assets, screen, friend, layer, item):
    left, bottom, width, height = screen["frame"]
    top = bottom + height
    pattern, x, y, slot = layer
    stack = [list(entry) for entry in screen["base"]]
    placed = (pattern.format(c=friend, n=item), x, y)
    # the item replaces the base entry of its own category, or goes in at its slot
    for entry in stack:
        if entry[0].split("{")[0] == pattern.split("{")[0] or entry[0] == pattern.format(c=friend, n=1):
            entry[0], entry[1], entry[2] = placed
            break
    else:
        stack.insert(min(slot, len(stack)), list(placed))
    parts = [image_tag(assets, entry[0].format(c=friend, n=item), entry[1], entry[2], left, top) for entry in stack]
    return width * SCALE, height * SCALE, parts


def main():
    global SCALE
    parser = argparse.ArgumentParser(description="Every item on all three friends.")
    parser.add_argument("--assets", required=True, type=pathlib.Path)
    parser.add_argument("--screen", required=True, choices=sorted(SCREENS))
    parser.add_argument("--category", type=int, nargs="*", help="only these categories (1-based)")
    parser.add_argument("--items", type=int, nargs="*", help="only these item numbers")
    parser.add_argument("--scale", type=float, default=0.5)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    options = parser.parse_args()
    SCALE = options.scale
    screen = SCREENS[options.screen]
    chosen = options.category or list(range(1, len(screen["categories"]) + 1))
    w, h = screen["frame"][2] * SCALE, screen["frame"][3] * SCALE
    numbers = options.items or list(range(1, 11))
    sheet_w = len(numbers) * (w + 6) + 6
    parts, y0 = [], 6
    for category in chosen:
        layer = screen["categories"][category - 1]
        for friend in (1, 2, 3):
            for column, item in enumerate(numbers):
                x0 = 6 + column * (w + 6)
                _, _, tags = cell(options.assets, screen, friend, layer, item)
                parts.append(f'<g transform="translate({x0},{y0})"><rect width="{w}" height="{h}" fill="#3b1d5e"/>'
                             f'<svg width="{w}" height="{h}">{"".join(tags)}</svg></g>')
            y0 += h + 6
        y0 += 10
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{sheet_w}" height="{y0}">'
           f'<rect width="{sheet_w}" height="{y0}" fill="#1d1140"/>{"".join(parts)}</svg>')
    data = tooling.run(["rsvg-convert", "--format", "png"], svg.encode(), "the fit sheet")
    options.out.parent.mkdir(parents=True, exist_ok=True)
    options.out.write_bytes(data)
    print(f"{options.out}: {len(chosen)} categories on 3 friends")
    return 0


if __name__ == "__main__":
    sys.exit(main())
