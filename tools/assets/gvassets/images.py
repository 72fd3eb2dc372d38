"""Images: SVG drawings rendered to PNG at design scale (one design point is one pixel).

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
  A family may also make more images of each variant from other templates (a list thumbnail
  drawn from the same values, say); each [[view]] names its template and its file name, both
  filled from the variant:
      [[view]]
      template = "pumpkin_thumb.svg.tmpl"
      name = "Load_Pumpkin_Thumb_{{n}}.png"
- data-trim="true" on the root <svg> crops the fully transparent margin. The anchor points
  that the game sets then refer to the cropped box, so trim only images whose anchors do not
  need the drawn frame.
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


def _job(name: str, svg: str, source: str) -> Job:
    return Job(outputs=(name,), key=digest("svg", svg, code_hash("images", "png", "tooling")),
               action="images:render", args={"name": name, "svg": svg, "source": source},
               source=source, tools=("rsvg-convert",), cost=0.3)


def _family_jobs(path: pathlib.Path, root: pathlib.Path, source_dir: pathlib.Path) -> list[Job]:
    where = str(path.relative_to(source_dir))
    try:
        family = tomllib.loads(path.read_text(encoding="utf-8"))
    except tomllib.TOMLDecodeError as error:
        raise AssetError(f"{where}: {error}") from None
    template_name = family.get("template")
    variants = family.get("variant")
    if not isinstance(template_name, str) or not isinstance(variants, list) or not variants:
        raise AssetError(f'{where}: needs template = "file.svg.tmpl" and at least one [[variant]]')
    try:
        template = (path.parent / template_name).read_text(encoding="utf-8")
    except OSError:
        raise AssetError(f"{where}: template {template_name} not found") from None
    template = expand_includes(template, root, where)
    views = []
    for view in family.get("view", []):
        view_template, view_name = view.get("template"), view.get("name")
        if not isinstance(view_template, str) or not isinstance(view_name, str):
            raise AssetError(f'{where}: a [[view]] needs template = "file.svg.tmpl" and name = "Pattern.png"')
        try:
            text = (path.parent / view_template).read_text(encoding="utf-8")
        except OSError:
            raise AssetError(f"{where}: template {view_template} not found") from None
        views.append((expand_includes(text, root, where), view_name))
    jobs = []
    for index, variant in enumerate(variants, 1):
        name = variant.get("name")
        if not isinstance(name, str) or not name.endswith(".png"):
            raise AssetError(f'{where}: variant {index} needs name = "Something.png"')
        jobs.append(_job(name, fill_template(template, variant, f"{where} ({name})"), f"{where} ({name})"))
        for view_template, view_name in views:
            made = fill_template(view_name, variant, f"{where} ({name})")
            if not made.endswith(".png"):
                raise AssetError(f'{where}: the view name "{view_name}" must end in .png')
            jobs.append(_job(made, fill_template(view_template, variant, f"{where} ({made})"), f"{where} ({made})"))
    return jobs


def plan(source_dir: pathlib.Path) -> list[Job]:
    jobs: list[Job] = []
    for root_name in IMAGE_ROOTS:
        root = source_dir / root_name
        if not root.is_dir():
            continue
        for path in sorted(root.rglob("*")):
            if path.name.endswith(".family.toml"):
                jobs += _family_jobs(path, root, source_dir)
            elif path.suffix == ".svg":
                where = str(path.relative_to(source_dir))
                svg = expand_includes(path.read_text(encoding="utf-8"), root, where)
                jobs.append(_job(path.stem + ".png", svg, where))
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


def render_svg(svg: str, where: str) -> bytes:
    """The PNG of an expanded SVG, at its design size, trimmed when it asks to be."""
    width, height, trim = _root_attributes(svg, where)
    data = run(["rsvg-convert", "--format", "png", "--width", str(width), "--height", str(height)],
               svg.encode("utf-8"), where)
    if trim:
        try:
            data = png.trim(data)
        except png.PngError as error:
            raise AssetError(f"{where}: {error}") from None
    return data


def render(args: dict, out_dir: pathlib.Path) -> None:
    write_atomic(out_dir / args["name"], render_svg(args["svg"], args["source"]))
