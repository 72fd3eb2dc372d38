"""Images: SVG drawings rendered to PNG at design scale (one design point is one pixel), and
the same drawings at 2x for dense screens.

Each image is made once per scale from one source: <Name>.png at 1x and 2x/<Name>.png at 2x
(twice the pixels on each side); --scales 1 builds the 1x set alone, for small devices.

Sources, under assets/images/ (and the particle textures under assets/particles/textures/):
- <Name>.svg becomes <Name>.png, at the SVG's own integer width x height, with alpha.
- {{include some/part.svgpart}} anywhere in an .svg or a template is replaced by that file's
  text; the path is relative to the root of its tree (assets/images/ or
  assets/particles/textures/); includes nest.
- <anything>.family.toml makes a numbered family from one template:
      template = "pumpkin.svg.tmpl"           # relative to the .toml's folder
      [[variant]]
      name = "Load_Pumpkin_1.png"
      eyes = "#ffcf40"                        # every {{eyes}} in the template
  A placeholder that the variant does not define is an error.
  One table of variants can also be drawn through several templates (an item on the face and
  its thumbnail): instead of template, give [[render]] tables, each with its template, a name
  pattern filled from the variant, and values of its own that the variant's override:
      [[render]]
      template = "lips.svg.tmpl"
      name = "MK_UseItems_2_{{n}}.png"
      place = "translate(70,40)"
- <anything>.jigsaw.toml cuts pictures into jigsaw pieces through one template (see jigsaw.py).
- data-trim="true" on the root <svg> crops the fully transparent margin. The anchor points
  that the game sets then refer to the cropped box, so trim only images whose anchors do not
  need the drawn frame. The box is found at 1x and cut at every scale, so that each set's
  image covers the same design points.
"""

from __future__ import annotations

import pathlib
import re
import tomllib
import xml.etree.ElementTree as ElementTree

from . import png
from .pipeline import AssetError, Job, code_hash, digest, write_atomic
from .tooling import run

IMAGE_ROOTS = ("images", "particles/textures")
INCLUDE = re.compile(r"\{\{\s*include\s+([^\s}]+)\s*\}\}")
PLACEHOLDER = re.compile(r"\{\{\s*([A-Za-z_][A-Za-z0-9_]*)\s*\}\}")
NUMBER = re.compile(r"^\s*(\d+)(?:px)?\s*$")


def expand_includes(text: str, root: pathlib.Path, where: str, chain: tuple[str, ...] = ()) -> str:
    def replace(match: re.Match) -> str:
        name = match.group(1)
        if name in chain:
            raise AssetError(f"{where}: include cycle {' -> '.join(chain + (name,))}")
        path = root / name
        try:
            part = path.read_text(encoding="utf-8")
        except OSError:
            raise AssetError(f"{where}: included file {name} not found under {root}") from None
        return expand_includes(part, root, where, chain + (name,))

    return INCLUDE.sub(replace, text)


def fill_template(text: str, values: dict, where: str) -> str:
    def replace(match: re.Match) -> str:
        key = match.group(1)
        if key not in values:
            raise AssetError(f"{where}: the template uses {{{{{key}}}}}, which the variant does not define")
        return str(values[key])

    return PLACEHOLDER.sub(replace, text)


SCALES = (1, 2)


def scaled_name(name: str, scale: int) -> str:
    return name if scale == 1 else f"{scale}x/{name}"


def _job(name: str, svg: str, source: str, scales: tuple[int, ...]) -> Job:
    return Job(outputs=tuple(scaled_name(name, scale) for scale in scales),
               key=digest("svg", svg, scales, code_hash("images", "png", "tooling")),
               action="images:render", args={"name": name, "svg": svg, "source": source, "scales": list(scales)},
               source=source, tools=("rsvg-convert",), cost=0.3 * sum(scale * scale for scale in scales))


def _read_template(path: pathlib.Path, name, root: pathlib.Path, where: str) -> str:
    if not isinstance(name, str):
        raise AssetError(f'{where}: needs template = "file.svg.tmpl" and at least one [[variant]]')
    try:
        template = (path.parent / name).read_text(encoding="utf-8")
    except OSError:
        raise AssetError(f"{where}: template {name} not found") from None
    return expand_includes(template, root, where)


def _family_jobs(path: pathlib.Path, root: pathlib.Path, source_dir: pathlib.Path,
                 scales: tuple[int, ...]) -> list[Job]:
    where = str(path.relative_to(source_dir))
    try:
        family = tomllib.loads(path.read_text(encoding="utf-8"))
    except tomllib.TOMLDecodeError as error:
        raise AssetError(f"{where}: {error}") from None
    variants = family.get("variant")
    if not isinstance(variants, list) or not variants:
        raise AssetError(f'{where}: needs template = "file.svg.tmpl" and at least one [[variant]]')
    renders = family.get("render")
    if renders is None:
        renders = [{"template": family.get("template"), "name": "{{name}}"}]
    elif not isinstance(renders, list) or not renders or "template" in family:
        raise AssetError(f"{where}: give either one template or [[render]] tables, each with a template and a name")
    jobs = []
    for render_index, render in enumerate(renders, 1):
        template = _read_template(path, render.get("template"), root, where)
        pattern = render.get("name")
        if not isinstance(pattern, str):
            raise AssetError(f'{where}: render {render_index} needs name = "Something_{{{{n}}}}.png"')
        for index, variant in enumerate(variants, 1):
            values = {**render, **variant}
            name = fill_template(pattern, values, f"{where} (variant {index})")
            if not name.endswith(".png"):
                raise AssetError(f'{where}: variant {index} needs name = "Something.png"')
            jobs.append(_job(name, fill_template(template, values, f"{where} ({name})"), f"{where} ({name})",
                             scales))
    return jobs


def _jigsaw_jobs(path: pathlib.Path, root: pathlib.Path, source_dir: pathlib.Path,
                 scales: tuple[int, ...]) -> list[Job]:
    from . import jigsaw

    where = str(path.relative_to(source_dir))
    try:
        cut = tomllib.loads(path.read_text(encoding="utf-8"))
    except tomllib.TOMLDecodeError as error:
        raise AssetError(f"{where}: {error}") from None
    try:
        template = (path.parent / str(cut.get("template"))).read_text(encoding="utf-8")
    except OSError:
        raise AssetError(f"{where}: template {cut.get('template')} not found") from None
    template = expand_includes(template, root, where)
    return [_job(piece["name"], fill_template(template, piece, f"{where} ({piece['name']})"),
                 f"{where} ({piece['name']})", scales)
            for piece in jigsaw.pieces(cut, where)]


def plan(source_dir: pathlib.Path, scales: tuple[int, ...] = SCALES) -> list[Job]:
    jobs: list[Job] = []
    for root_name in IMAGE_ROOTS:
        root = source_dir / root_name
        if not root.is_dir():
            continue
        for path in sorted(root.rglob("*")):
            if path.name.endswith(".family.toml"):
                jobs += _family_jobs(path, root, source_dir, scales)
            elif path.name.endswith(".jigsaw.toml"):
                jobs += _jigsaw_jobs(path, root, source_dir, scales)
            elif path.suffix == ".svg":
                where = str(path.relative_to(source_dir))
                svg = expand_includes(path.read_text(encoding="utf-8"), root, where)
                jobs.append(_job(path.stem + ".png", svg, where, scales))
    return jobs


def _root_attributes(svg: str, where: str) -> tuple[int, int, bool]:
    try:
        root = ElementTree.fromstring(svg)
    except ElementTree.ParseError as error:
        raise AssetError(f"{where}: not well-formed SVG ({error})") from None
    size = []
    for attribute in ("width", "height"):
        match = NUMBER.match(root.get(attribute, ""))
        if not match:
            raise AssetError(f'{where}: the root <svg> needs an integer {attribute} in design points, '
                             f'got "{root.get(attribute)}"')
        size.append(int(match.group(1)))
    trim = root.get("data-trim", "false").strip().lower()
    if trim not in ("true", "false"):
        raise AssetError(f'{where}: data-trim must be "true" or "false"')
    return size[0], size[1], trim == "true"


def render_svg(svg: str, where: str, scales: tuple[int, ...] = (1,)) -> list[bytes]:
    """The PNGs of an expanded SVG, at its design size times each scale, trimmed when it asks to be."""
    width, height, trim = _root_attributes(svg, where)

    def at(scale: int) -> bytes:
        return run(["rsvg-convert", "--format", "png", "--width", str(width * scale), "--height", str(height * scale)],
                   svg.encode("utf-8"), where)

    if not trim:
        return [at(scale) for scale in scales]
    try:
        box = png.trim_box(at(1))
        return [png.crop(at(scale), tuple(edge * scale for edge in box)) for scale in scales]
    except png.PngError as error:
        raise AssetError(f"{where}: {error}") from None


def render(args: dict, out_dir: pathlib.Path) -> None:
    scales = tuple(args["scales"])
    for scale, data in zip(scales, render_svg(args["svg"], args["source"], scales)):
        path = out_dir / scaled_name(args["name"], scale)
        path.parent.mkdir(parents=True, exist_ok=True)
        write_atomic(path, data)
