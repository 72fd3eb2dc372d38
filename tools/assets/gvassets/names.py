"""The check that every asset the game's code names is made by the pipeline.

The code is scanned for string literals that end in an asset extension. A plain name must be
in the manifest. A printf pattern ("Spa_Character_%d.png") must match at least one made file,
and the numbers the manifest has for it must run without a gap from the first, so that a
loop over the family finds every member: for "A_%d_%d.png" the second number is contiguous
within each first number, and the first numbers are contiguous too.
"""

from __future__ import annotations

import pathlib
import re

ASSET_EXTENSIONS = (".png", ".plist", ".mp3", ".ttf")
CODE_SUFFIXES = (".h", ".cpp")
# Names the code uses that are not packaged assets, and why.
NOT_ASSETS = {
    "PhotoShoot_Photo.png": "the colouring game's saved picture, written into the writable folder",
    "/PhotoShoot_Photo.png": "the same picture, as the path handed to the host",
    "Look_Level%d.png": "the camera's picture of a finished level, written into the writable folder",
    "/Look_Level%d.png": "the same picture, as the path handed to the host",
}

# Comments, string literals and character literals, so that quotes inside comments and
# characters do not start strings.
_TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|"((?:[^"\\\n]|\\.)*)"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
_FORMAT = re.compile(r"%(%|[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z)?[diusfgxX])")


def literals(text: str) -> list[str]:
    """The string literals of C++ source that end in an asset extension."""
    found = []
    for match in _TOKENS.finditer(text):
        value = match.group(1)
        if value is not None and value.endswith(ASSET_EXTENSIONS) and not value.startswith(ASSET_EXTENSIONS):
            found.append(value.encode().decode("unicode_escape") if "\\" in value else value)
    return found


def scan(code_dir: pathlib.Path) -> dict[str, list[str]]:
    """Each asset name in the code, with the files (relative to code_dir) that name it."""
    names: dict[str, list[str]] = {}
    for path in sorted(code_dir.rglob("*")):
        if path.suffix in CODE_SUFFIXES and path.is_file():
            for name in literals(path.read_text(encoding="utf-8", errors="replace")):
                names.setdefault(name, [])
                where = str(path.relative_to(code_dir))
                if where not in names[name]:
                    names[name].append(where)
    return names


def pattern_regex(name: str) -> tuple[re.Pattern, bool] | None:
    """For a printf pattern: the regex of the names it makes and whether all its fields are
    integers; None for a plain name."""
    parts, fields, at, integers = [], 0, 0, True
    for match in _FORMAT.finditer(name):
        parts.append(re.escape(name[at:match.start()]))
        conversion = match.group(1)
        if conversion == "%":
            parts.append("%")
        else:
            fields += 1
            if conversion[-1] in "diuxX":
                parts.append(r"(\d+)" if conversion[-1] in "diu" else r"([0-9a-fA-F]+)")
                integers = integers and conversion[-1] in "diu"
            else:
                parts.append("(.+?)")
                integers = False
        at = match.end()
    if not fields:
        return None
    parts.append(re.escape(name[at:]))
    return re.compile("".join(parts) + r"\Z"), integers


def gaps(numbers: list[tuple[int, ...]]) -> list[str]:
    """Where the number tuples of a family leave a gap, as readable notes."""
    problems = []
    width = len(numbers[0])
    for position in range(width):
        groups: dict[tuple[int, ...], set[int]] = {}
        for member in numbers:
            groups.setdefault(member[:position], set()).add(member[position])
        for prefix, values in sorted(groups.items()):
            missing = sorted(set(range(min(values), max(values) + 1)) - values)
            if missing:
                within = f" (with {', '.join(map(str, prefix))} before it)" if prefix else ""
                problems.append(f"number {position + 1}{within} skips {', '.join(map(str, missing))}")
    return problems


def check(made: set[str], code_names: dict[str, list[str]]) -> list[str]:
    """Every problem found, one line each; empty when every name is made."""
    problems = []
    for name, files in sorted(code_names.items()):
        if name in NOT_ASSETS:
            continue
        where = ", ".join(files)
        pattern = pattern_regex(name)
        if pattern is None:
            if name not in made:
                problems.append(f'"{name}" (in {where}) is not made')
            continue
        regex, integers = pattern
        members = [match for match in map(regex.match, sorted(made)) if match]
        if not members:
            problems.append(f'"{name}" (in {where}) matches no made file')
        elif integers:
            for note in gaps(sorted(tuple(int(group) for group in match.groups()) for match in members)):
                problems.append(f'"{name}" (in {where}): the made family {note}')
    return problems


def main(argv: list[str] | None = None) -> int:
    import argparse

    parser = argparse.ArgumentParser(description="Check that every asset the game's code names is made.")
    parser.add_argument("--manifest", required=True, type=pathlib.Path, help="the pipeline's manifest.txt")
    parser.add_argument("--code", required=True, type=pathlib.Path, nargs="+", help="folders of C++ code to scan")
    options = parser.parse_args(argv)
    try:
        made = set(options.manifest.read_text(encoding="utf-8").split("\n")) - {""}
    except OSError as error:
        print(f"cannot read the manifest ({error}): build the gloamveil_assets target first")
        return 1
    code_names: dict[str, list[str]] = {}
    for folder in options.code:
        if folder.is_dir():
            for name, files in scan(folder).items():
                code_names.setdefault(name, []).extend(files)
    problems = check(made, code_names)
    for problem in problems:
        print(problem)
    print(f"{len(code_names)} asset names in the code, {len(made)} assets made, {len(problems)} problems")
    return 1 if problems else 0
