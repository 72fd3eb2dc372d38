#!/usr/bin/env python3
"""Draws one PNG of built images, each on a checkerboard tile labelled with its name and size, so
that a whole screen's art can be looked over at once:
contact_sheet.py --source assets --assets build/<name>/assets --folders shared splash --out sheet.png

The images are those made from the named folders of assets/images/. The sheet is an SVG of the
built PNGs, rendered by rsvg-convert like every other image.
"""

import argparse
import base64
import html
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from gvassets import images, png, tooling  # noqa: E402

TILE = 200  # the box an image is fitted into, in pixels
LABEL = 34  # room under the box for two lines of label
GAP = 12
COLUMNS = 8
CHECKER = 12
BACKGROUND = "#2a1433"
LABEL_COLOUR = "#fff4c9"


def images_of(source_dir: pathlib.Path, folders: list[str]) -> list[tuple[str, str]]:
    """(folder, image name) of every image the named folders make, in folder order then by name."""
    chosen = []
    for job in images.plan(source_dir, scales=(1,)):
        parts = pathlib.PurePath(job.source.split(" (")[0]).parts  # "images/<folder>/..."
        if len(parts) >= 3 and parts[0] == "images" and parts[1] in folders:
            chosen += [(parts[1], name) for name in job.outputs]
    return sorted(chosen, key=lambda item: (folders.index(item[0]), item[1].lower()))


def sheet_svg(chosen: list[tuple[str, str]], assets: pathlib.Path, title: str) -> str:
    rows = (len(chosen) + COLUMNS - 1) // COLUMNS
    width = GAP + COLUMNS * (TILE + GAP)
    top = 48
    height = top + rows * (TILE + LABEL + GAP) + GAP
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'width="{width}" height="{height}">',
             f'<defs><pattern id="checker" width="{2 * CHECKER}" height="{2 * CHECKER}" patternUnits="userSpaceOnUse">'
             f'<rect width="{2 * CHECKER}" height="{2 * CHECKER}" fill="#bdbdbd"/>'
             f'<rect width="{CHECKER}" height="{CHECKER}" fill="#8a8a8a"/>'
             f'<rect x="{CHECKER}" y="{CHECKER}" width="{CHECKER}" height="{CHECKER}" fill="#8a8a8a"/></pattern></defs>',
             f'<rect width="{width}" height="{height}" fill="{BACKGROUND}"/>',
             f'<text x="{GAP}" y="32" font-family="Comic Neue, sans-serif" font-weight="bold" font-size="26" '
             f'fill="{LABEL_COLOUR}">{html.escape(title)} ({len(chosen)} images)</text>']
    for index, (folder, name) in enumerate(chosen):
        x = GAP + (index % COLUMNS) * (TILE + GAP)
        y = top + (index // COLUMNS) * (TILE + LABEL + GAP)
        parts.append(f'<rect x="{x}" y="{y}" width="{TILE}" height="{TILE}" fill="url(#checker)"/>')
        path = assets / name
        try:
            data = path.read_bytes()
            w, h = png.size(data)
        except (OSError, png.PngError):
            size_text = "NOT BUILT"
        else:
            scale = min(1.0, TILE / w, TILE / h)  # never enlarged, so small art shows its real size
            dw, dh = w * scale, h * scale
            href = "data:image/png;base64," + base64.b64encode(data).decode()
            parts.append(f'<image x="{x + (TILE - dw) / 2:.1f}" y="{y + (TILE - dh) / 2:.1f}" width="{dw:.1f}" '
                         f'height="{dh:.1f}" preserveAspectRatio="none" xlink:href="{href}"/>')
            size_text = f"{w}×{h}" + ("" if scale == 1 else f" at {scale:.0%}")
        for line, text in enumerate((name, f"{folder} · {size_text}")):
            parts.append(f'<text x="{x + 2}" y="{y + TILE + 14 + 15 * line}" font-family="DejaVu Sans, sans-serif" '
                         f'font-size="11" fill="{LABEL_COLOUR}">{html.escape(text)}</text>')
    parts.append("</svg>")
    return "\n".join(parts)


def main() -> int:
    parser = argparse.ArgumentParser(description="Draw a contact sheet of built images.")
    parser.add_argument("--source", required=True, type=pathlib.Path, help="the assets/ source folder")
    parser.add_argument("--assets", required=True, type=pathlib.Path, help="the built asset folder")
    parser.add_argument("--folders", required=True, nargs="+", help="folders of assets/images/ to show")
    parser.add_argument("--out", required=True, type=pathlib.Path, help="the PNG to write")
    parser.add_argument("--title", default="", help="a heading (default: the folders)")
    options = parser.parse_args()
    chosen = images_of(options.source, options.folders)
    if not chosen:
        print("no images in " + ", ".join(options.folders), file=sys.stderr)
        return 1
    svg = sheet_svg(chosen, options.assets, options.title or ", ".join(options.folders))
    data = tooling.run(["rsvg-convert", "--format", "png"], svg.encode(), "the contact sheet")
    options.out.parent.mkdir(parents=True, exist_ok=True)
    tmp = options.out.with_name(f".{options.out.name}.tmp")
    tmp.write_bytes(data)
    tmp.replace(options.out)
    print(f"{options.out}: {len(chosen)} images")
    return 0


if __name__ == "__main__":
    sys.exit(main())
