"""Jigsaw pieces cut from one picture on one grid, with matching tabs.

A <name>.jigsaw.toml describes the cut:

    template = "piece.svg.tmpl"        # {{width}} {{height}} {{viewbox}} {{path}} {{n}}
    pictures = [1, 2, 3]               # each picture n makes one set of pieces
    piece_name = "Piece_%d_%d.png"     # picture n, piece k (1 to rows x columns, row by row)
    thumb_name = "Thumb_%d_%d.png"     # the same piece, smaller
    thumb_scale = 0.5
    origin = [72.5, 942.5]             # design x of the picture's left edge, y of its top edge
    cell = [211, 183]                  # one cell's width and height
    tab = [62, 56]                     # how far a tab reaches across a column edge, a row edge
    column_edges = [[1, -1], ...]      # per row, per edge between two columns: the tab comes
                                       # from the left piece (1) or the right one (-1)
    row_edges = [[-1, 1, -1], ...]     # per edge between two rows, per column: from the upper
                                       # piece (1) or the lower one (-1)
    homes = [[209, 851], ...]          # where each piece's centre stands when placed

Two neighbours share one edge curve, one bulging out and the other taking it in, so they
fit. Each piece's image is the picture seen through the piece's outline, in the picture's
own coordinates (x right, y down from the top-left corner), and is centred on its home, so
a piece placed at its home lines up with the rest of the picture.
"""

from __future__ import annotations

import math

from .pipeline import AssetError

# A tab along an edge of length 1 that bulges 1 outward: cubic segments from (0, 0) to
# (1, 0) in (along, out) units. A narrow neck, a round head as wide as a third of the edge.
_TAB = (
    ((0.36, 0.0),),
    ((0.41, 0.0), (0.43, 0.14), (0.40, 0.32)),
    ((0.36, 0.56), (0.31, 1.0), (0.50, 1.0)),
    ((0.69, 1.0), (0.64, 0.56), (0.60, 0.32)),
    ((0.57, 0.14), (0.59, 0.0), (0.64, 0.0)),
    ((1.0, 0.0),),
)


def _edge(start: tuple[float, float], end: tuple[float, float], bulge: float) -> str:
    """Path commands from start to end (start already reached); `bulge` is how far the tab
    reaches out to the left of the direction of travel as seen on the picture (y down), which
    for a clockwise outline is outward; negative bulges inward, 0 is straight."""
    if bulge == 0:
        return f"L {end[0]:.2f},{end[1]:.2f}"
    (x0, y0), (x1, y1) = start, end
    ux, uy = x1 - x0, y1 - y0
    length = math.hypot(ux, uy)
    # Left of travel in a y-down picture is (uy, -ux) / length.
    nx, ny = uy / length * bulge, -ux / length * bulge

    def at(point: tuple[float, float]) -> str:
        along, out = point
        return f"{x0 + ux * along + nx * out:.2f},{y0 + uy * along + ny * out:.2f}"

    parts = []
    for segment in _TAB:
        parts.append(("L " if len(segment) == 1 else "C ") + " ".join(at(p) for p in segment))
    return " ".join(parts)


def piece_outline(cut: dict, row: int, column: int) -> tuple[str, tuple[float, float, float, float]]:
    """The outline of one piece in picture coordinates, and its box (left, top, right, bottom)."""
    (width, height), (tab_across_columns, tab_across_rows) = cut["cell"], cut["tab"]
    rows, columns = len(cut["column_edges"]), len(cut["row_edges"][0])
    left, top = column * width, row * height
    right, bottom = left + width, top + height

    def from_this(side: str) -> int:
        """1 when this piece's tab reaches out over the side, -1 when the neighbour's comes in."""
        if side == "top":
            return 0 if row == 0 else -cut["row_edges"][row - 1][column]
        if side == "bottom":
            return 0 if row == rows - 1 else cut["row_edges"][row][column]
        if side == "left":
            return 0 if column == 0 else -cut["column_edges"][row][column - 1]
        return 0 if column == columns - 1 else cut["column_edges"][row][column]

    # Clockwise on screen (y down): outward is to the left of travel.
    corners = [(left, top), (right, top), (right, bottom), (left, bottom)]
    sides = [("top", tab_across_rows), ("right", tab_across_columns), ("bottom", tab_across_rows),
             ("left", tab_across_columns)]
    commands = [f"M {left:.2f},{top:.2f}"]
    box = [left, top, right, bottom]
    for index, (side, reach) in enumerate(sides):
        sign = from_this(side)
        commands.append(_edge(corners[index], corners[(index + 1) % 4], sign * reach))
        if sign > 0:
            if side == "top":
                box[1] -= reach
            elif side == "bottom":
                box[3] += reach
            elif side == "left":
                box[0] -= reach
            else:
                box[2] += reach
    commands.append("Z")
    return " ".join(commands), (box[0], box[1], box[2], box[3])


def pieces(cut: dict, where: str) -> list[dict]:
    """For every picture and piece: the two image names and the template's values."""
    for key in ("template", "pictures", "piece_name", "thumb_name", "thumb_scale", "origin", "cell", "tab",
                "column_edges", "row_edges", "homes"):
        if key not in cut:
            raise AssetError(f"{where}: the cut needs {key}")
    rows, columns = len(cut["column_edges"]), len(cut["row_edges"][0])
    if len(cut["row_edges"]) != rows - 1 or any(len(r) != columns - 1 for r in cut["column_edges"]) or \
            any(len(r) != columns for r in cut["row_edges"]) or len(cut["homes"]) != rows * columns:
        raise AssetError(f"{where}: column_edges, row_edges and homes do not fit one grid")
    origin_x, origin_y = cut["origin"]
    made = []
    for k in range(1, rows * columns + 1):
        row, column = divmod(k - 1, columns)
        path, (left, top, right, bottom) = piece_outline(cut, row, column)
        home_x, home_y = cut["homes"][k - 1]
        # The home in picture coordinates; the image reaches as far on both sides of it.
        centre_x, centre_y = home_x - origin_x, origin_y - home_y
        half_width = math.ceil(max(centre_x - left, right - centre_x)) + 3
        half_height = math.ceil(max(centre_y - top, bottom - centre_y)) + 3
        viewbox = f"{centre_x - half_width:.2f} {centre_y - half_height:.2f} {2 * half_width} {2 * half_height}"
        for n in cut["pictures"]:
            for name, scale in ((cut["piece_name"], 1.0), (cut["thumb_name"], cut["thumb_scale"])):
                made.append({"name": name % (n, k), "n": n, "path": path, "viewbox": viewbox,
                             "width": round(2 * half_width * scale), "height": round(2 * half_height * scale)})
    return made
