"""External programs the pipeline runs, and the Debian packages that provide them."""

from __future__ import annotations

import os
import pathlib
import shutil
import subprocess

# program (or data file) -> Debian package
DEBIAN_PACKAGES = {
    "rsvg-convert": "librsvg2-bin",
    "sox": "sox",
    "sox-mp3": "libsox-fmt-mp3",
    "lame": "lame",
    "festival": "festival",
    "text2wave": "festival",
    "voice:cmu_us_slt_arctic_hts": "festvox-us-slt-hts",
}

VOICE_DIRS = {
    "cmu_us_slt_arctic_hts": "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts",
}


class ToolError(Exception):
    pass


def cpu_count() -> int:
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


def _present(tool: str) -> bool:
    if tool.startswith("voice:"):
        return os.path.isdir(VOICE_DIRS[tool.removeprefix("voice:")])
    if tool == "sox-mp3":
        if not shutil.which("sox"):
            return False
        formats = subprocess.run(["sox", "--help-format", "mp3"], capture_output=True, text=True).stdout
        return "Format: mp3" in formats
    return shutil.which(tool) is not None


def require(tools: list[str]) -> None:
    missing = [tool for tool in tools if not _present(tool)]
    if missing:
        packages = sorted({DEBIAN_PACKAGES[tool] for tool in missing})
        raise ToolError(f"missing {', '.join(missing)}: install the Debian package(s) "
                        f"{' '.join(packages)} (apt-get install {' '.join(packages)})")


def run(command: list[str], data: bytes | None = None, what: str = "", refuse: str = "") -> bytes:
    """Runs a program, feeding data to its standard input; returns its standard output.

    A non-zero exit fails, and so does a standard error that contains refuse (when given):
    sox, for one, only warns when it clips.
    """
    try:
        done = subprocess.run(command, input=data, capture_output=True)
    except FileNotFoundError:
        require([command[0]])
        raise
    if done.returncode != 0:
        message = done.stderr.decode(errors="replace").strip()
        raise ToolError(f"{command[0]} failed{' on ' + what if what else ''}: {message}")
    if refuse and refuse in done.stderr.decode(errors="replace"):
        message = done.stderr.decode(errors="replace").strip()
        raise ToolError(f"{command[0]} {refuse}{' on ' + what if what else ''}: {message}")
    return done.stdout


def encode_mp3(wav: pathlib.Path, options: list[str], what: str = "") -> bytes:
    """The MP3 of a WAV file. lame writes to a file, never a pipe: only a file lets it go back
    and fill in its header with the encoder delay and padding, which the game's decoder
    (libmpg123) drops. Without it every sound starts with 25 ms of silence and a loop has a gap.
    """
    mp3 = wav.with_name(wav.stem + ".mp3")
    run(["lame", *options, str(wav), str(mp3)], what=what)
    return mp3.read_bytes()
