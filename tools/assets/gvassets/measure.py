"""Listening by measuring: every packaged sound decoded as the game decodes it (libmpg123,
which SDL_mixer uses, honouring the encoder's delay and padding), then its length, peak, loudness,
silence before the first sound, level at the very end and, for a loop, how far it dips where its
end runs into its start, checked against the limits below.
"""

from __future__ import annotations

import array
import ctypes
import ctypes.util
import dataclasses
import math
import pathlib
import tomllib

# Anything quieter than this counts as silence before a sound starts.
SILENCE_DB = -40.0
# The end of a word: its last stretch must have died away this far below its peak, or the word
# was cut off mid-sound.
TAIL_SECONDS = 0.02
# A loop's seam is looked at in windows of this length.
SEAM_SECONDS = 0.005


@dataclasses.dataclass(frozen=True)
class Limits:
    kind: str
    peak_max_db: float  # above this, a decoded sound clips on its way to the speaker
    peak_min_db: float  # below this, it was not normalised
    lead_max_ms: float | None  # silence allowed before the first sound
    tail_drop_min_db: float | None  # how far below its peak a sound must end
    seam_dip_max_db: float | None = None  # how much quieter a loop may get where it repeats


LIMITS = (
    Limits("effect", peak_max_db=-0.1, peak_min_db=-3.0, lead_max_ms=20.0, tail_drop_min_db=None),
    Limits("loop", peak_max_db=-0.1, peak_min_db=-3.0, lead_max_ms=20.0, tail_drop_min_db=None, seam_dip_max_db=6.0),
    Limits("word", peak_max_db=-0.1, peak_min_db=-3.0, lead_max_ms=20.0, tail_drop_min_db=24.0),
    Limits("music", peak_max_db=-0.1, peak_min_db=-3.0, lead_max_ms=None, tail_drop_min_db=None),
)
LIMITS_OF = {limits.kind: limits for limits in LIMITS}


class DecodeError(Exception):
    pass


@dataclasses.dataclass(frozen=True)
class Decoded:
    samples: array.array  # interleaved 32-bit floats, full scale 1.0
    rate: int
    channels: int


_MPG123_OK, _MPG123_NEW_FORMAT = 0, -11
_MPG123_ENC_FLOAT_32 = 0x200
_MPG123_MONO_AND_STEREO = 1 | 2
_RATES = (8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000)
_library = None


def _mpg123():
    global _library
    if _library is None:
        path = ctypes.util.find_library("mpg123") or "libmpg123.so.0"
        try:
            lib = ctypes.CDLL(path)
        except OSError as error:
            raise DecodeError(f"libmpg123 is not installed (Debian package libmpg123-0): {error}") from None
        lib.mpg123_new.restype = ctypes.c_void_p
        lib.mpg123_new.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
        for name in ("mpg123_format_none", "mpg123_close", "mpg123_delete"):
            getattr(lib, name).argtypes = [ctypes.c_void_p]
        lib.mpg123_format.argtypes = [ctypes.c_void_p, ctypes.c_long, ctypes.c_int, ctypes.c_int]
        lib.mpg123_open.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        lib.mpg123_read.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t, ctypes.POINTER(ctypes.c_size_t)]
        lib.mpg123_getformat.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_long), ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_int)]
        lib.mpg123_init()
        _library = lib
    return _library


def decode_mp3(path: pathlib.Path) -> Decoded:
    """The whole file as floats, with the library's default (gapless) behaviour."""
    lib = _mpg123()
    error = ctypes.c_int()
    handle = lib.mpg123_new(None, ctypes.byref(error))
    if not handle:
        raise DecodeError(f"{path.name}: cannot start the decoder ({error.value})")
    try:
        lib.mpg123_format_none(handle)
        for rate in _RATES:
            lib.mpg123_format(handle, rate, _MPG123_MONO_AND_STEREO, _MPG123_ENC_FLOAT_32)
        if lib.mpg123_open(handle, str(path).encode()) != _MPG123_OK:
            raise DecodeError(f"{path.name}: not a readable MP3 file")
        samples = array.array("f")
        buffer = ctypes.create_string_buffer(1 << 16)
        done = ctypes.c_size_t()
        rate, channels, encoding = ctypes.c_long(), ctypes.c_int(), ctypes.c_int()
        while True:
            status = lib.mpg123_read(handle, buffer, len(buffer), ctypes.byref(done))
            samples.frombytes(buffer.raw[:done.value])
            if status == _MPG123_NEW_FORMAT:
                continue
            if status != _MPG123_OK:
                break
        if lib.mpg123_getformat(handle, ctypes.byref(rate), ctypes.byref(channels), ctypes.byref(encoding)) != _MPG123_OK \
                or not samples:
            raise DecodeError(f"{path.name}: holds no audio")
        lib.mpg123_close(handle)
        return Decoded(samples, rate.value, channels.value)
    finally:
        lib.mpg123_delete(handle)


def decibels(level: float) -> float:
    return 20 * math.log10(level) if level > 0 else -math.inf


@dataclasses.dataclass(frozen=True)
class Measure:
    seconds: float
    peak_db: float
    rms_db: float
    lead_ms: float  # silence before the first sound
    tail_db: float  # the level of the last TAIL_SECONDS, RMS
    seam_dip_db: float  # how much quieter the repeat point is than the sound just around it


def _rms(samples) -> float:
    return math.sqrt(math.fsum(x * x for x in samples) / len(samples)) if len(samples) else 0.0


def measure(decoded: Decoded) -> Measure:
    samples, channels = decoded.samples, decoded.channels
    frames = len(samples) // channels
    peak = max(max(samples), -min(samples))
    threshold = 10 ** (SILENCE_DB / 20)
    first = next((i for i, x in enumerate(samples) if abs(x) > threshold), len(samples))
    tail = samples[-max(1, round(TAIL_SECONDS * decoded.rate)) * channels:]
    # The quieter of the windows just before and just after the repeat point, against the
    # typical level of the windows around it: a fade to silence shows, the sound's own pulse not.
    seam = max(1, round(SEAM_SECONDS * decoded.rate)) * channels
    ring = samples[-7 * seam:] + samples[:7 * seam] if len(samples) >= 14 * seam else array.array("f")
    windows = [decibels(_rms(ring[i:i + seam])) for i in range(0, len(ring), seam)]
    around = sorted(windows[:6] + windows[8:])
    return Measure(seconds=frames / decoded.rate, peak_db=decibels(peak), rms_db=decibels(_rms(samples)),
                   lead_ms=1000 * (first // channels) / decoded.rate, tail_db=decibels(_rms(tail)),
                   seam_dip_db=around[len(around) // 2] - min(windows[6:8]) if around else 0.0)


def problems(kind: str, found: Measure) -> list[str]:
    """What is wrong with a sound of this kind, one short note each."""
    limits = LIMITS_OF[kind]
    notes = []
    if found.peak_db > limits.peak_max_db:
        notes.append(f"clips (peak {found.peak_db:+.2f} dBFS)")
    if found.peak_db < limits.peak_min_db:
        notes.append(f"too quiet (peak {found.peak_db:.1f} dBFS)")
    if limits.lead_max_ms is not None and found.lead_ms > limits.lead_max_ms:
        notes.append(f"starts late ({found.lead_ms:.0f} ms of silence)")
    if limits.tail_drop_min_db is not None and found.peak_db - found.tail_db < limits.tail_drop_min_db:
        notes.append(f"cut off (ends {found.peak_db - found.tail_db:.0f} dB below its peak)")
    if limits.seam_dip_max_db is not None and found.seam_dip_db > limits.seam_dip_max_db:
        notes.append(f"gaps where it repeats ({found.seam_dip_db:.0f} dB dip)")
    return notes


def sound_kinds(source_dir: pathlib.Path) -> dict[str, str]:
    """Every sound the sources make, with its kind: "effect", "loop" (an effect the game
    repeats), "word" or "music"."""
    kinds: dict[str, str] = {}
    for kind, path in (("effect", source_dir / "sounds" / "effects.toml"), ("word", source_dir / "sounds" / "voices.toml")):
        if path.exists():
            table = tomllib.loads(path.read_text(encoding="utf-8"))
            kinds.update({name: "loop" if value.get("loop") else kind
                          for name, value in table.items() if isinstance(value, dict)})
    for path in sorted((source_dir / "music").glob("*.score.toml")):
        kinds[path.name.removesuffix(".score.toml") + ".mp3"] = "music"
    return kinds
