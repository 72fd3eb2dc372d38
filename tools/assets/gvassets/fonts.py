"""Fonts: copied from Debian's font packages under the names the game asks for.

assets/fonts/fonts.toml holds one table per output file:
    ["arial.ttf"]
    path = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
    package = "fonts-liberation2"
"""

from __future__ import annotations

import pathlib
import tomllib

from .pipeline import AssetError, Job, code_hash, digest, write_atomic


def plan(source_dir: pathlib.Path) -> list[Job]:
    table = source_dir / "fonts" / "fonts.toml"
    if not table.exists():
        return []
    where = str(table.relative_to(source_dir))
    try:
        fonts = tomllib.loads(table.read_text(encoding="utf-8"))
    except tomllib.TOMLDecodeError as error:
        raise AssetError(f"{where}: {error}") from None
    jobs = []
    for name, entry in sorted(fonts.items()):
        path = pathlib.Path(entry.get("path", ""))
        package = entry.get("package", "?")
        try:
            data = path.read_bytes()
        except OSError:
            raise AssetError(f"{where}: {name} comes from {path}, which is missing: "
                             f"install the Debian package {package} (apt-get install {package})") from None
        jobs.append(Job(outputs=(name,), key=digest("font", data, code_hash("fonts")),
                        action="fonts:copy", args={"path": str(path), "name": name},
                        source=f"{where} ({name})", cost=0.01))
    return jobs


def copy(args: dict, out_dir: pathlib.Path) -> None:
    write_atomic(out_dir / args["name"], pathlib.Path(args["path"]).read_bytes())
