"""Particle descriptions: hand-written XML property lists in assets/particles/.

Each is checked on every build: it must parse, hold every key of the particle-designer format
with a number, and name a texture that the pipeline makes (the SVGs in
assets/particles/textures/). An emitter sends emissionRate particles a second (when
the key is missing, maxParticles / particleLifespan) for `duration` seconds (-1: forever);
a burst gives a high rate and a short duration.

A description is copied unchanged, unless it holds
    <key>textureImageData</key><string>embed</string>
Then its texture is drawn from its SVG and embedded as the format wants it (a gzip stream of
the PNG, in base64), and the list is written out again with its keys sorted. The texture file
is still made, so that the effect looks the same whichever of the two a reader takes.
"""

from __future__ import annotations

import base64
import gzip
import pathlib
import plistlib

from . import images
from .pipeline import AssetError, Job, code_hash, digest, write_atomic

EMBED = "embed"

COMMON_KEYS = (
    "emitterType", "maxParticles", "duration", "particleLifespan", "particleLifespanVariance",
    "angle", "angleVariance", "sourcePositionVariancex", "sourcePositionVariancey",
    "startParticleSize", "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance",
    "rotationStart", "rotationStartVariance", "rotationEnd", "rotationEndVariance",
    "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
    "startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue", "startColorVarianceAlpha",
    "finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha",
    "finishColorVarianceRed", "finishColorVarianceGreen", "finishColorVarianceBlue", "finishColorVarianceAlpha",
    "blendFuncSource", "blendFuncDestination",
)
GRAVITY_KEYS = (
    "speed", "speedVariance", "gravityx", "gravityy", "radialAcceleration", "radialAccelVariance",
    "tangentialAcceleration", "tangentialAccelVariance",
)
RADIUS_KEYS = (
    "maxRadius", "maxRadiusVariance", "minRadius", "minRadiusVariance",
    "rotatePerSecond", "rotatePerSecondVariance",
)
# GL blend factors: ZERO, ONE, SRC_COLOR, ONE_MINUS_SRC_COLOR, SRC_ALPHA, ONE_MINUS_SRC_ALPHA,
# DST_ALPHA, ONE_MINUS_DST_ALPHA, DST_COLOR, ONE_MINUS_DST_COLOR
BLEND_FACTORS = {0, 1, 768, 769, 770, 771, 772, 773, 774, 775}


def _sources(source_dir: pathlib.Path) -> list[pathlib.Path]:
    folder = source_dir / "particles"
    return sorted(folder.glob("*.plist")) if folder.is_dir() else []


def read(path: pathlib.Path, where: str) -> dict:
    try:
        effect = plistlib.loads(path.read_bytes(), fmt=plistlib.FMT_XML)
    except Exception as error:  # plistlib raises several kinds for bad XML
        raise AssetError(f"{where}: not a valid XML property list ({error})") from None
    if not isinstance(effect, dict):
        raise AssetError(f"{where}: the property list must be a dictionary")
    mode = effect.get("emitterType")
    if mode not in (0, 1):
        raise AssetError(f"{where}: emitterType must be 0 (gravity) or 1 (radius)")
    for key in COMMON_KEYS + (GRAVITY_KEYS if mode == 0 else RADIUS_KEYS):
        value = effect.get(key)
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise AssetError(f"{where}: {key} must be a number")
    for key in ("blendFuncSource", "blendFuncDestination"):
        if effect[key] not in BLEND_FACTORS:
            raise AssetError(f"{where}: {key} {effect[key]} is not a GL blend factor")
    if effect["maxParticles"] <= 0 or effect["particleLifespan"] <= 0:
        raise AssetError(f"{where}: maxParticles and particleLifespan must be positive")
    rate = effect.get("emissionRate", 1)
    if isinstance(rate, bool) or not isinstance(rate, (int, float)) or rate <= 0:
        raise AssetError(f"{where}: emissionRate, when given, must be a positive number")
    if effect["duration"] != -1 and effect["duration"] <= 0:
        raise AssetError(f"{where}: duration must be positive, or -1 for forever")
    if not isinstance(effect.get("textureFileName"), str) or not effect["textureFileName"]:
        raise AssetError(f"{where}: textureFileName must name a texture")
    if "textureImageData" in effect and effect["textureImageData"] != EMBED:
        raise AssetError(f'{where}: textureImageData must be "{EMBED}": the pipeline embeds the texture itself')
    return effect


def _texture_svg(source_dir: pathlib.Path, texture: str, where: str) -> str:
    root = source_dir / "particles" / "textures"
    stem = texture.removesuffix(".png")
    found = sorted(root.rglob(stem + ".svg")) if root.is_dir() else []
    if texture == stem or not found:
        raise AssetError(f"{where}: the embedded texture {texture} needs particles/textures/{stem}.svg")
    return images.expand_includes(found[0].read_text(encoding="utf-8"), root, where)


def plan(source_dir: pathlib.Path) -> list[Job]:
    jobs = []
    for path in _sources(source_dir):
        where = str(path.relative_to(source_dir))
        data = path.read_bytes()
        effect = read(path, where)
        if effect.get("textureImageData") == EMBED:
            svg = _texture_svg(source_dir, effect["textureFileName"], where)
            jobs.append(Job(outputs=(path.name,),
                            key=digest("plist", data, svg, code_hash("particles", "images", "png", "tooling")),
                            action="particles:embed", args={"path": str(path), "name": path.name, "svg": svg,
                                                            "source": where},
                            source=where, tools=("rsvg-convert",), cost=0.3))
        else:
            jobs.append(Job(outputs=(path.name,), key=digest("plist", data, code_hash("particles")),
                            action="particles:copy", args={"path": str(path), "name": path.name},
                            source=where, cost=0.01))
    return jobs


def check_textures(source_dir: pathlib.Path, made: set[str]) -> None:
    for path in _sources(source_dir):
        where = str(path.relative_to(source_dir))
        texture = read(path, where)["textureFileName"]
        if texture not in made:
            raise AssetError(f"{where}: texture {texture} is not made by any source")


def copy(args: dict, out_dir: pathlib.Path) -> None:
    write_atomic(out_dir / args["name"], pathlib.Path(args["path"]).read_bytes())


def embed(args: dict, out_dir: pathlib.Path) -> None:
    effect = read(pathlib.Path(args["path"]), args["source"])
    texture = images.render_svg(args["svg"], args["source"])[0]
    # mtime 0 keeps the gzip header, and so the file, the same from build to build.
    effect["textureImageData"] = base64.b64encode(gzip.compress(texture, compresslevel=9, mtime=0)).decode("ascii")
    write_atomic(out_dir / args["name"], plistlib.dumps(effect, fmt=plistlib.FMT_XML, sort_keys=True))
