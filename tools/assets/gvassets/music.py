"""Music: composed from a score, assets/music/<Name>.score.toml, into a seamless MP3 loop.

    tempo = 112                   # quarter notes a minute
    beats_per_bar = 4
    [[track]]
    instrument = "celesta"        # one of INSTRUMENTS below
    level = 0.5                   # loudness against the other tracks
    pan = -0.2                    # -1 left .. 1 right
    notes = "| E5:2 A5:1 B5:1 C6:4 | A3+C4+E4:8 | r:8 |"

A note is a pitch (letter, optional # or b, octave; "+" joins the pitches of a chord) or "r"
for a rest, then ":" and its length in eighth notes. Bars are separated by "|" and each must
be full, so that the tracks stay together; all tracks have the same number of bars.

Every distinct note is synthesised once with sox; the notes are then mixed at their times.
Whatever rings past the end of the loop (long bell notes, the reverb tail) is folded back
onto its start, so the loop point cannot be heard.
"""

from __future__ import annotations

import dataclasses
import pathlib
import re
import tempfile
import tomllib
import warnings

from .pipeline import AssetError, Job, code_hash, digest, write_atomic
from .tooling import encode_mp3, run

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import audioop  # C-speed mixing of sample fragments, in the standard library up to 3.12

RATE = 44100
WIDTH = 4  # bytes a sample while mixing: room for many notes without overflow
NOTE_LEVEL = 0.01  # of full scale, per note before the track level
MP3_MUSIC = ["--quiet", "--noreplaygain", "-m", "j", "-V", "2"]
# A touch of room, so that the notes blend; it runs over two passes of the loop (see render).
ROOM = ["reverb", "35", "50", "70", "100", "10", "-1"]
PEAK_DB = -1


@dataclasses.dataclass(frozen=True)
class Partial:
    """One layer of an instrument's note: a sox synthesis at a multiple of the note's pitch."""
    wave: str  # sox synth type: sine, triangle, pluck...
    ratio: float
    level: float
    attack: float  # seconds
    fade: str  # sox fade type of the release: "l" dies away like a struck bell, "h" gently
    effects: tuple[str, ...] = ()


@dataclasses.dataclass(frozen=True)
class Instrument:
    partials: tuple[Partial, ...]
    ring: float  # seconds a note sounds at least, whatever its written length
    release: float  # seconds it sounds on after its written length


INSTRUMENTS = {
    # A music-box celesta: a pure bell tone with a quick, brighter fourth partial.
    "celesta": Instrument((Partial("sine", 1, 1.0, 0.002, "l"),
                           Partial("sine", 4, 0.22, 0.001, "l", ("fade", "l", "0", "0.25", "0.25")),
                           Partial("sine", 2, 0.12, 0.002, "l")), ring=1.4, release=0.8),
    # Plucked strings, short and woody.
    "pizzicato": Instrument((Partial("pluck", 1, 1.0, 0.001, "l", ("lowpass", "2200")),), ring=0.45, release=0.0),
    # A round, soft bass.
    "bass": Instrument((Partial("sine", 1, 1.0, 0.02, "h"), Partial("sine", 2, 0.25, 0.02, "h")), ring=0.3,
                       release=0.08),
    # A hushed, slightly wavering organ under everything: the spooky air of the night.
    "pad": Instrument((Partial("triangle", 1, 1.0, 0.35, "h", ("lowpass", "1100", "tremolo", "4.5", "25")),
                       Partial("sine", 2, 0.3, 0.35, "h", ("tremolo", "5", "30"))), ring=0.5, release=0.5),
}

NOTE = re.compile(r"^([A-G])([#b]?)(-?\d)$")
SEMITONE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def frequency(pitch: str, where: str) -> float:
    match = NOTE.match(pitch)
    if not match:
        raise AssetError(f'{where}: "{pitch}" is not a pitch like A4, C#5 or Bb3')
    letter, accidental, octave = match.groups()
    midi = 12 * (int(octave) + 1) + SEMITONE[letter] + {"": 0, "#": 1, "b": -1}[accidental]
    return 440.0 * 2 ** ((midi - 69) / 12)


@dataclasses.dataclass(frozen=True)
class Event:
    instrument: str
    freq: float
    start: float  # seconds
    length: float  # written length, seconds
    level: float
    pan: float


def parse_score(score: dict, where: str) -> tuple[list[Event], float]:
    """The score's notes and the loop's length in seconds."""
    tempo, beats = score.get("tempo"), score.get("beats_per_bar", 4)
    tracks = score.get("track")
    if not isinstance(tempo, (int, float)) or tempo <= 0 or not isinstance(beats, int) or beats <= 0:
        raise AssetError(f"{where}: needs a positive tempo and beats_per_bar")
    if not isinstance(tracks, list) or not tracks:
        raise AssetError(f"{where}: needs at least one [[track]]")
    eighth = 30.0 / tempo
    bar_eighths = 2 * beats
    events, bar_counts = [], set()
    for number, track in enumerate(tracks, 1):
        here = f"{where}: track {number}"
        instrument = track.get("instrument")
        if instrument not in INSTRUMENTS:
            raise AssetError(f"{here}: instrument must be one of {', '.join(sorted(INSTRUMENTS))}")
        level, pan = track.get("level", 1.0), track.get("pan", 0.0)
        if not isinstance(level, (int, float)) or not isinstance(pan, (int, float)) or not -1 <= pan <= 1:
            raise AssetError(f"{here}: level must be a number and pan between -1 and 1")
        bars = [bar.split() for bar in str(track.get("notes", "")).split("|")]
        bars = [bar for bar in bars if bar]
        bar_counts.add(len(bars))
        for bar_index, bar in enumerate(bars):
            at = 0
            for token in bar:
                pitches, _, count = token.partition(":")
                if not count.isdigit() or int(count) == 0:
                    raise AssetError(f'{here}, bar {bar_index + 1}: "{token}" needs a length, as in A4:2')
                if pitches != "r":
                    for pitch in pitches.split("+"):
                        events.append(Event(instrument, frequency(pitch, f"{here}, bar {bar_index + 1}"),
                                            (bar_index * bar_eighths + at) * eighth, int(count) * eighth,
                                            float(level), float(pan)))
                at += int(count)
            if at != bar_eighths:
                raise AssetError(f"{here}, bar {bar_index + 1}: holds {at} eighths, not {bar_eighths}")
    if len(bar_counts) != 1:
        raise AssetError(f"{where}: the tracks have different numbers of bars ({sorted(bar_counts)})")
    return events, bar_counts.pop() * bar_eighths * eighth


def plan(source_dir: pathlib.Path) -> list[Job]:
    folder = source_dir / "music"
    jobs = []
    for path in sorted(folder.glob("*.score.toml")) if folder.is_dir() else []:
        where = str(path.relative_to(source_dir))
        try:
            score = tomllib.loads(path.read_text(encoding="utf-8"))
        except tomllib.TOMLDecodeError as error:
            raise AssetError(f"{where}: {error}") from None
        parse_score(score, where)
        name = path.name.removesuffix(".score.toml") + ".mp3"
        jobs.append(Job(outputs=(name,), key=digest("music", score, code_hash("music", "tooling")),
                        action="music:render", args={"name": name, "score": score, "source": where},
                        source=where, tools=("sox", "lame"), cost=8.0))
    return jobs


def _note_samples(instrument: str, freq: float, length: float, what: str) -> bytes:
    """One note, mono, WIDTH-byte samples at NOTE_LEVEL of full scale."""
    voice = INSTRUMENTS[instrument]
    seconds = max(length + voice.release, voice.ring)
    mixed = b""
    for partial in voice.partials:
        if freq * partial.ratio > RATE / 2 * 0.9:
            continue  # above what the rate can carry
        raw = run(["sox", "-R", "-r", str(RATE), "-c", "1", "-n", "-t", "raw", "-e", "signed", "-b", str(8 * WIDTH), "-",
                   "synth", f"{seconds:.4f}", partial.wave, f"{freq * partial.ratio:.3f}",
                   "gain", "-6", *partial.effects,
                   "fade", partial.fade, str(partial.attack), f"{seconds:.4f}", f"{seconds - partial.attack:.4f}",
                   "vol", f"{partial.level * NOTE_LEVEL:.5f}"], what=what, refuse="clipped")
        mixed = raw if not mixed else audioop.add(mixed, raw[:len(mixed)].ljust(len(mixed), b"\0"), WIDTH)
    return mixed


def mix(events: list[Event], loop_seconds: float, what: str) -> bytes:
    """The whole loop as interleaved stereo, with every note's overhang folded onto the start."""
    frames = round(loop_seconds * RATE)
    frame_bytes = 2 * WIDTH
    loop = bytearray(frames * frame_bytes)
    notes: dict[tuple, bytes] = {}
    for event in events:
        key = (event.instrument, round(event.freq, 3), round(event.length, 4))
        if key not in notes:
            notes[key] = _note_samples(event.instrument, event.freq, event.length, what)
        left, right = event.level * min(1.0, 1 - event.pan), event.level * min(1.0, 1 + event.pan)
        sound = audioop.tostereo(notes[key], WIDTH, left, right)
        at = round(event.start * RATE) * frame_bytes
        while sound:
            piece = sound[:len(loop) - at]
            loop[at:at + len(piece)] = audioop.add(bytes(loop[at:at + len(piece)]), piece, WIDTH)
            sound, at = sound[len(piece):], 0
    return bytes(loop)


def render(args: dict, out_dir: pathlib.Path) -> None:
    what = args["source"]
    events, seconds = parse_score(args["score"], what)
    loop = mix(events, seconds, what)
    with tempfile.TemporaryDirectory(prefix="gvmusic.") as temp:
        folder = pathlib.Path(temp)
        raw = folder / "loop.raw"
        # Two passes through the room, keeping the second: it starts with the first pass's
        # reverb tail, just as the loop does when it repeats.
        raw.write_bytes(loop + loop)
        wav = folder / "loop.wav"
        run(["sox", "-R", "-t", "raw", "-r", str(RATE), "-c", "2", "-e", "signed", "-b", str(8 * WIDTH), str(raw),
             "-b", "16", str(wav), "gain", "-12", *ROOM, "trim", f"{len(loop) // (2 * WIDTH)}s",
             f"{len(loop) // (2 * WIDTH)}s", "norm", str(PEAK_DB)], what=what, refuse="clipped")
        write_atomic(out_dir / args["name"], encode_mp3(wav, MP3_MUSIC, what))
