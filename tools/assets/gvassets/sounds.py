"""Sounds: effects synthesised from recipes, praise words spoken by a text-to-speech voice,
music composed from a score; every one encoded as MP3 under the name the game plays.

Sources:
- assets/sounds/effects.toml: one table per output file, holding `layers`, a list of sox
  synthesis commands (what follows `sox -n out.wav`), mixed together:
      ["FruteTap.mp3"]
      layers = ["synth 0.1 sine 500:1100 fade q 0.001 0.1 0.08"]
  A sound the game repeats says `loop = true`, or `loop = 0.25` to blend its end into its start
  over that many seconds (a whole period of its tremolo keeps the pulse even); see finish_loop.
- assets/sounds/voices.toml: `voice` (a Festival voice), `effects` (sox effects that brighten
  every word), then one table per output file with its `text` and, optionally, `extra` effects.
- assets/music/<Name>.score.toml: see music.py.

Every effect and word is trimmed to its first sound, given soft edges and normalised to peak
at -1 dBFS; a sox stage that clips fails the build. sox runs in repeatable mode so that the
same recipe always gives the same bytes.
"""

from __future__ import annotations

import pathlib
import shlex
import tempfile
import tomllib

from .pipeline import AssetError, Job, code_hash, digest, write_atomic
from .tooling import encode_mp3, run

RATE = 44100
PEAK_DB = -1
# Intermediate files are floating point, so that only the final level decides the peak.
FLOAT_WAV = ["-e", "floating-point", "-b", "32"]
# Where a sound starts: the first moment it rises above this level (after normalising to
# PEAK_DB). Its end, for words: the last moment, found by running the same trim backwards.
TRIM_START = ["silence", "1", "0.0005", "-50d"]
FADE_IN = "0.001"
FADE_OUT = "0.008"
LAYER_HEADROOM_DB = "-12"
# The blend of a loop's end into its start, when its recipe says only loop = true.
LOOP_CROSSFADE = 0.08
# sox 14.4's effect names: in a layer, the first of them ends the synth arguments.
SOX_EFFECTS = frozenset("""
    allpass band bandpass bandreject bass bend biquad chorus channels compand contrast dcshift deemph
    delay dither divide downsample earwax echo echos equalizer fade fir firfit flanger gain highpass
    hilbert ladspa loudness lowpass mcompand noiseprof noisered norm oops overdrive pad phaser pitch
    rate remix repeat reverb reverse riaa silence sinc spectrogram speed splice stat stats stretch
    swap synth tempo treble tremolo trim upsample vad vol""".split())
MP3_EFFECT = ["--quiet", "--noreplaygain", "-m", "m", "-b", "128"]


def _table(path: pathlib.Path, where: str) -> dict:
    try:
        return tomllib.loads(path.read_text(encoding="utf-8"))
    except tomllib.TOMLDecodeError as error:
        raise AssetError(f"{where}: {error}") from None


def _check_name(name: str, where: str) -> None:
    if not name.endswith(".mp3") or "/" in name or name.startswith("."):
        raise AssetError(f'{where}: "{name}" must be a plain file name ending in .mp3')


def _effect_jobs(source_dir: pathlib.Path) -> list[Job]:
    path = source_dir / "sounds" / "effects.toml"
    if not path.exists():
        return []
    where = str(path.relative_to(source_dir))
    jobs = []
    for name, recipe in sorted(_table(path, where).items()):
        _check_name(name, where)
        layers = recipe.get("layers") if isinstance(recipe, dict) else None
        if not isinstance(layers, list) or not layers or not all(isinstance(l, str) and l.strip() for l in layers):
            raise AssetError(f"{where}: {name} needs layers = [\"synth ...\", ...]")
        loop = recipe.get("loop", False)
        if not isinstance(loop, bool) and not (isinstance(loop, (int, float)) and 0 < loop < 1):
            raise AssetError(f"{where}: {name}: loop = true, or the seconds of its crossfade (0 to 1)")
        crossfade = (LOOP_CROSSFADE if loop is True else float(loop)) if loop else 0.0
        jobs.append(Job(outputs=(name,), key=digest("effect", layers, crossfade, code_hash("sounds", "tooling")),
                        action="sounds:render_effect", args={"name": name, "layers": layers, "crossfade": crossfade,
                                                             "source": f"{where} ({name})"},
                        source=f"{where} ({name})", tools=("sox", "lame"), cost=0.2 + 0.05 * len(layers)))
    return jobs


def _voice_jobs(source_dir: pathlib.Path) -> list[Job]:
    path = source_dir / "sounds" / "voices.toml"
    if not path.exists():
        return []
    where = str(path.relative_to(source_dir))
    table = _table(path, where)
    voice, effects = table.pop("voice", None), table.pop("effects", "")
    if not isinstance(voice, str) or not isinstance(effects, str):
        raise AssetError(f'{where}: needs voice = "festival_voice" and effects = "sox effects"')
    jobs = []
    for name, word in sorted(table.items()):
        _check_name(name, where)
        if not isinstance(word, dict) or not isinstance(word.get("text"), str) or not isinstance(word.get("extra", ""), str):
            raise AssetError(f'{where}: {name} needs text = "Words to say" (and optionally extra = "sox effects")')
        args = {"name": name, "voice": voice, "text": word["text"],
                "effects": f"{effects} {word.get('extra', '')}".strip(), "source": f"{where} ({name})"}
        jobs.append(Job(outputs=(name,), key=digest("voice", args, code_hash("sounds", "tooling")),
                        action="sounds:render_voice", args=args, source=args["source"],
                        tools=("text2wave", f"voice:{voice}", "sox", "lame"), cost=1.0))
    return jobs


def plan(source_dir: pathlib.Path) -> list[Job]:
    from . import music

    return _effect_jobs(source_dir) + _voice_jobs(source_dir) + music.plan(source_dir)


def sox(arguments: list[str], what: str) -> None:
    run(["sox", "-R", "-V2", *arguments], what=what, refuse="clipped")


def finish(raw: pathlib.Path, final: pathlib.Path, what: str, effects: list[str] = (), trim_end: bool = False) -> None:
    """Applies effects, then starts the sound at its first sound (and, with trim_end, ends it at
    its last), softens its edges and sets its peak."""
    levelled = final.with_name("levelled.wav")
    trimmed = final.with_name("trimmed.wav")
    # Normalised before trimming, so that the threshold is the same distance below every
    # sound's peak: a quiet take must not lose its soft start or the tail of its last word.
    sox([str(raw), *FLOAT_WAV, str(levelled), *effects, "norm", str(PEAK_DB)], what)
    ends = ["reverse", *TRIM_START, "reverse"] if trim_end else []
    sox([str(levelled), *FLOAT_WAV, str(trimmed), *TRIM_START, *ends], what)
    sox([str(trimmed), "-b", "16", str(final), "fade", "h", FADE_IN, "-0", FADE_OUT, "norm", str(PEAK_DB)], what)


def finish_loop(raw: pathlib.Path, final: pathlib.Path, what: str, crossfade: float) -> None:
    """A sound the game repeats: its last `crossfade` seconds are blended into its first, with
    equal-power curves, and dropped, so that the end runs straight on into the start. No trim
    and no fades: either would leave a gap at every repeat."""
    levelled, head, tail, body, seam = (final.with_name(f"{part}.wav") for part in ("levelled", "head", "tail", "body", "seam"))
    # Headroom for the blend: where the end and the start agree (a steady tone), they add up.
    sox([str(raw), *FLOAT_WAV, str(levelled), "norm", "-6"], what)
    frames = int(run(["soxi", "-s", str(levelled)], what=what).decode().strip() or 0)
    overlap = round(crossfade * RATE)
    if frames < 3 * overlap:
        raise AssetError(f"{what}: a loop of {frames / RATE:.3f} s is too short for a {crossfade} s crossfade")
    sox([str(levelled), *FLOAT_WAV, str(head), "trim", "0", f"{overlap}s", "fade", "q", f"{overlap}s"], what)
    sox([str(levelled), *FLOAT_WAV, str(tail), "trim", f"{frames - overlap}s", "fade", "q", "0", "-0", f"{overlap}s"], what)
    sox([str(levelled), *FLOAT_WAV, str(body), "trim", f"{overlap}s", f"{frames - 2 * overlap}s"], what)
    sox(["-m", "-v", "1", str(head), "-v", "1", str(tail), *FLOAT_WAV, str(seam)], what)
    sox([str(seam), str(body), "-b", "16", str(final), "norm", str(PEAK_DB)], what)


def with_headroom(commands: list[str], what: str) -> list[str]:
    """Lowers a layer just after its synthesis: sox works in integers, and filtered noise at
    full scale would clip. The final normalisation restores the level."""
    if not commands or commands[0] != "synth":
        raise AssetError(f"{what}: a layer starts with synth")
    first_effect = next((i for i, word in enumerate(commands) if i > 0 and word in SOX_EFFECTS), len(commands))
    return commands[:first_effect] + ["gain", LAYER_HEADROOM_DB] + commands[first_effect:]


def render_effect(args: dict, out_dir: pathlib.Path) -> None:
    what = args["source"]
    with tempfile.TemporaryDirectory(prefix="gvsound.") as temp:
        folder = pathlib.Path(temp)
        layers = []
        for index, layer in enumerate(args["layers"]):
            try:
                commands = shlex.split(layer)
            except ValueError as error:
                raise AssetError(f"{what}: layer {index + 1}: {error}") from None
            path = folder / f"layer{index}.wav"
            sox(["-r", str(RATE), "-c", "1", "-n", *FLOAT_WAV, str(path), *with_headroom(commands, f"{what}, layer {index + 1}")],
                f"{what}, layer {index + 1}")
            layers.append(str(path))
        mixed = folder / "mixed.wav"
        if len(layers) == 1:
            mixed = pathlib.Path(layers[0])
        else:
            sox(["-m", *layers, *FLOAT_WAV, str(mixed)], what)
        final = folder / "final.wav"
        if args.get("crossfade"):
            finish_loop(mixed, final, what, args["crossfade"])
        else:
            finish(mixed, final, what)
        write_atomic(out_dir / args["name"], encode_mp3(final, MP3_EFFECT, what))


def render_voice(args: dict, out_dir: pathlib.Path) -> None:
    what = args["source"]
    with tempfile.TemporaryDirectory(prefix="gvvoice.") as temp:
        folder = pathlib.Path(temp)
        text = folder / "text.txt"
        text.write_text(args["text"] + "\n", encoding="utf-8")
        spoken = folder / "spoken.wav"
        run(["text2wave", "-eval", f"({'voice_' + args['voice']})", "-o", str(spoken), str(text)], what=what)
        final = folder / "final.wav"
        # The voice's own trailing silence goes too: a praise word must not hold a channel.
        finish(spoken, final, what, ["rate", str(RATE), *shlex.split(args["effects"])], trim_end=True)
        write_atomic(out_dir / args["name"], encode_mp3(final, MP3_EFFECT, what))
