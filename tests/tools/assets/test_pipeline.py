"""The asset pipeline on a small source tree: incremental, deterministic, strict about bad sources."""

import base64
import dataclasses
import gzip
import os
import pathlib
import plistlib
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.environ.get("GV_PIPELINE_DIR", str(pathlib.Path(__file__).resolve().parents[3] / "tools/assets")))

from gvassets import measure, names, pipeline, png, sounds  # noqa: E402

CIRCLE_SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" data-trim="true">
  {{include parts/dot.svgpart}}</svg>"""
DOT_PART = '<circle cx="20" cy="15" r="{{radius}}" fill="{{colour}}"/>'
PLAIN_DOT_PART = '<circle cx="20" cy="15" r="5" fill="#ff8a1f"/>'
TEXTURE_SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><circle cx="4" cy="4" r="4" fill="#fff"/></svg>'
FAMILY = """template = "lamp.svg.tmpl"
[[variant]]
name = "Lamp_1.png"
colour = "#ff6fae"
[[variant]]
name = "Lamp_2.png"
colour = "#3fd0c9"
"""
LAMP_TEMPLATE = '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="{{colour}}"/></svg>'


def particle(texture: str, embed: bool = False, **changes) -> bytes:
    effect = {key: 1.0 for key in pipeline_particle_keys()}
    effect.update(emitterType=0, maxParticles=10, duration=-1, blendFuncSource=770, blendFuncDestination=771,
                  textureFileName=texture)
    if embed:
        effect["textureImageData"] = "embed"
    effect.update(changes)
    effect = {key: value for key, value in effect.items() if value is not None}
    return plistlib.dumps(effect, fmt=plistlib.FMT_XML)


def pipeline_particle_keys():
    from gvassets import particles
    return particles.COMMON_KEYS + particles.GRAVITY_KEYS


EFFECTS = """["Tap & Go 1.mp3"]
layers = ["synth 0.1 sine 600:1200 fade q 0.001 0.1 0.08", "synth 0.05 pinknoise lowpass 3000 vol 0.3"]
"""
SCORE = """tempo = 120
[[track]]
instrument = "celesta"
notes = "| C5:4 E5:4 |"
[[track]]
instrument = "bass"
pan = -0.5
notes = "| C3:8 |"
"""


def make_tree(root: pathlib.Path) -> None:
    files = {
        "images/shapes/Dot.svg": CIRCLE_SVG.replace("{{include parts/dot.svgpart}}", "{{include parts/plain.svgpart}}"),
        "images/parts/plain.svgpart": PLAIN_DOT_PART,
        "images/parts/dot.svgpart": DOT_PART,
        "images/lamps/Lamp.family.toml": FAMILY,
        "images/lamps/lamp.svg.tmpl": LAMP_TEMPLATE,
        "images/shapes/round/Ring.svg": TEXTURE_SVG,
        "particles/textures/Soft.svg": TEXTURE_SVG,
        "sounds/effects.toml": EFFECTS,
        "music/Tune.score.toml": SCORE,
    }
    for name, text in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text)
    (root / "particles/Burst.plist").write_bytes(particle("Soft.png", embed=True))
    (root / "particles/Glow.plist").write_bytes(particle("Soft.png"))


def quiet(*_):
    pass


EXPECTED_1X = ["Burst.plist", "Dot.png", "Glow.plist", "Lamp_1.png", "Lamp_2.png", "Ring.png", "Soft.png",
               "Tap & Go 1.mp3", "Tune.mp3"]
# Every image again at twice the pixels, for dense screens.
EXPECTED = sorted(EXPECTED_1X + ["2x/Dot.png", "2x/Lamp_1.png", "2x/Lamp_2.png", "2x/Ring.png", "2x/Soft.png"])


class PipelineTest(unittest.TestCase):
    def setUp(self):
        self.temp = pathlib.Path(tempfile.mkdtemp(prefix="gvassets-test."))
        self.source, self.out = self.temp / "assets", self.temp / "out"
        make_tree(self.source)

    def tearDown(self):
        shutil.rmtree(self.temp)

    def build(self, out=None, scales=None):
        return pipeline.build(self.source, out or self.out, jobs_limit=2, log=quiet, scales=scales)

    def test_builds_everything_then_only_what_changed(self):
        first = self.build()
        self.assertEqual(first.failed, [])
        self.assertEqual(first.built, EXPECTED)
        self.assertEqual((self.out / "manifest.txt").read_text().splitlines(), sorted(EXPECTED))

        self.assertEqual(self.build().built, [])

        # An included part is part of its image's key.
        (self.source / "images/parts/plain.svgpart").write_text(PLAIN_DOT_PART.replace("#ff8a1f", "#7be35a"))
        self.assertEqual(self.build().built, ["2x/Dot.png", "Dot.png"])

        # A lost output is made again, a dropped variant is removed.
        (self.out / "Lamp_2.png").unlink()
        (self.source / "images/lamps/Lamp.family.toml").write_text(FAMILY.split("[[variant]]\nname = \"Lamp_2")[0])
        again = self.build()
        self.assertEqual((again.built, again.removed), ([], ["2x/Lamp_2.png", "Lamp_2.png"]))
        self.assertNotIn("Lamp_2.png", (self.out / "manifest.txt").read_text())

    def test_a_1x_build_makes_and_keeps_the_1x_set_alone(self):
        self.build()
        alone = self.build(scales=(1,))
        self.assertEqual(alone.removed, ["2x/Dot.png", "2x/Lamp_1.png", "2x/Lamp_2.png", "2x/Ring.png", "2x/Soft.png"])
        self.assertEqual((self.out / "manifest.txt").read_text().splitlines(), sorted(EXPECTED_1X))
        fresh = self.build(self.temp / "small", scales=(1,))
        self.assertEqual(fresh.built, EXPECTED_1X)
        self.assertFalse((self.temp / "small/2x").exists())

    def test_same_sources_give_the_same_bytes(self):
        self.build()
        self.build(self.temp / "second")
        for name in EXPECTED:
            self.assertEqual((self.out / name).read_bytes(), (self.temp / "second" / name).read_bytes(), name)

    def test_outputs_are_what_the_game_reads(self):
        self.build()
        # Trimmed to the drawn circle (radius 5 at 20, 15), not the 40 x 30 drawing; at 2x
        # the same design points with twice the pixels on each side.
        for name, size in (("Dot.png", (10, 10)), ("2x/Dot.png", (20, 20)), ("Lamp_1.png", (10, 10)),
                           ("2x/Lamp_1.png", (20, 20)), ("Soft.png", (8, 8)), ("2x/Soft.png", (16, 16))):
            self.assertEqual(png.size((self.out / name).read_bytes()), size, name)
        # The 2x circle is the 1x one, sharper: opaque at its centre, clear in its corners.
        _, _, rows = png.decode_rgba((self.out / "2x/Dot.png").read_bytes())
        self.assertEqual(rows[10][10 * 4 + 3], 255)
        self.assertEqual(rows[0][0 * 4 + 3], 0)
        burst = plistlib.loads((self.out / "Burst.plist").read_bytes())
        embedded = gzip.decompress(base64.b64decode(burst["textureImageData"]))
        self.assertEqual(embedded, (self.out / "Soft.png").read_bytes())
        self.assertNotIn("textureImageData", plistlib.loads((self.out / "Glow.plist").read_bytes()))
        for name in ("Tap & Go 1.mp3", "Tune.mp3"):
            data = (self.out / name).read_bytes()
            self.assertTrue(data.startswith(b"ID3") or data[:2] in (b"\xff\xfb", b"\xff\xf3"), name)
            peak = self.peak(self.out / name)
            self.assertGreater(peak, 0.8, name)  # normalised to about -1 dBFS
            self.assertLess(peak, 1.0, name)

    def test_sounds_start_at_once_and_the_loop_has_no_gap(self):
        # What the game's decoder hears: no encoder delay before the tap, and the loop exactly
        # its two seconds (one bar at 120 beats a minute), so that its repeats join.
        self.build()
        tap = measure.measure(measure.decode_mp3(self.out / "Tap & Go 1.mp3"))
        self.assertLess(tap.lead_ms, 2)
        self.assertAlmostEqual(tap.seconds, 0.1, delta=0.002)
        tune = measure.decode_mp3(self.out / "Tune.mp3")
        self.assertEqual(len(tune.samples) // tune.channels, 2 * tune.rate)

    def test_a_loop_runs_from_its_end_into_its_start(self):
        # A steady hum with a slow pulse: faded at both ends it would dip at every repeat.
        (self.source / "sounds/effects.toml").write_text(
            EFFECTS + '["Hum.mp3"]\nloop = 0.1\nlayers = ["synth 0.5 pinknoise tremolo 10 40", "synth 0.5 sine 220 vol 0.3"]\n')
        self.assertEqual(self.build().failed, [])
        hum = measure.measure(measure.decode_mp3(self.out / "Hum.mp3"))
        self.assertAlmostEqual(hum.seconds, 0.4, delta=0.002)
        self.assertLess(hum.seam_dip_db, 3)
        self.assertEqual(measure.sound_kinds(self.source)["Hum.mp3"], "loop")

    def test_a_quiet_take_keeps_its_soft_tail(self):
        # A note dying away linearly from -30 dBFS: trimmed at a fixed level it would lose its
        # last tenth; trimmed below its own peak it keeps nearly all of it.
        raw, final = self.temp / "raw.wav", self.temp / "final.wav"
        sounds.sox(["-n", "-r", "44100", "-c", "1", str(raw), "synth", "0.4", "sine", "440", "fade", "t", "0", "0.4", "0.4",
                    "vol", "0.03"], "test")
        sounds.finish(raw, final, "test", trim_end=True)
        seconds = float(subprocess.run(["soxi", "-D", str(final)], capture_output=True, text=True).stdout)
        self.assertGreater(seconds, 0.39)

    @staticmethod
    def peak(path: pathlib.Path) -> float:
        stat = subprocess.run(["sox", str(path), "-n", "stat"], capture_output=True, text=True).stderr
        values = {line.split(":")[0].strip(): line.split(":")[1] for line in stat.splitlines() if ":" in line}
        return max(float(values["Maximum amplitude"]), -float(values["Minimum amplitude"]))

    def test_a_broken_asset_fails_alone_and_is_retried(self):
        (self.source / "images/shapes/Broken.svg").write_text("<svg width='4' height='4'>")
        result = self.build()
        self.assertEqual(result.failed, ["images/shapes/Broken.svg"])
        self.assertIn("Dot.png", result.built)
        self.assertNotIn("Broken.png", pipeline._load_state(self.out / pipeline.STATE_FILE))
        (self.source / "images/shapes/Broken.svg").write_text(LAMP_TEMPLATE.replace("{{colour}}", "#fff"))
        self.assertEqual(self.build().built, ["2x/Broken.png", "Broken.png"])

    def test_one_variant_table_through_several_templates(self):
        (self.source / "images/lamps/Glow.family.toml").write_text(textwrap.dedent("""\
            [[render]]
            template = "lamp.svg.tmpl"
            name = "Glow_{{n}}.png"
            [[render]]
            template = "card.svg.tmpl"
            name = "GlowCard_{{n}}.png"
            size = "12"
            [[variant]]
            n = 1
            colour = "#ff6fae"
            [[variant]]
            n = 2
            colour = "#3fd0c9"
            size = "14"
            """))
        (self.source / "images/lamps/card.svg.tmpl").write_text(
            LAMP_TEMPLATE.replace('"10"', '"{{size}}"'))
        jobs = {job.outputs[0]: job.args.get("svg", "") for job in pipeline.plan(self.source)
                if job.outputs[0].startswith("Glow") and job.outputs[0].endswith(".png")}
        self.assertEqual(sorted(jobs), ["GlowCard_1.png", "GlowCard_2.png", "Glow_1.png", "Glow_2.png"])
        self.assertIn('fill="#3fd0c9"', jobs["Glow_2.png"])
        self.assertIn('width="12"', jobs["GlowCard_1.png"])   # the render's own value
        self.assertIn('width="14"', jobs["GlowCard_2.png"])   # the variant's wins
        (self.source / "images/lamps/Glow.family.toml").write_text('template = "lamp.svg.tmpl"\n[[render]]\n'
                                                                  'template = "lamp.svg.tmpl"\nname = "G.png"\n'
                                                                  '[[variant]]\ncolour = "#fff"\n')
        with self.assertRaises(pipeline.AssetError) as raised:
            pipeline.plan(self.source)
        self.assertIn("either one template or [[render]] tables", str(raised.exception))

    def test_bad_sources_are_refused_with_their_file_named(self):
        cases = [
            ("particles/Bad.plist", particle("Soft.png", speed=None), "speed must be a number"),
            ("particles/Bad.plist", particle("Nothing.png"), "texture Nothing.png is not made"),
            ("particles/Bad.plist", particle("Nothing.png", embed=True), "needs particles/textures/Nothing.svg"),
            ("particles/Bad.plist", particle("Soft.png", textureImageData="H4sI"), 'textureImageData must be "embed"'),
            ("particles/Bad.plist", particle("Soft.png", emissionRate=0), "emissionRate"),
            ("particles/Bad.plist", b"<plist><dict>", "not a valid XML property list"),
            ("images/lamps/Lamp.family.toml", FAMILY + 'name = "Lamp_3.png"\n'.replace("name", "[[variant]]\nname"),
             "{{colour}}, which the variant does not define"),
            ("images/shapes/Loop.svg", "{{include shapes/Loop.svg}}", "include cycle"),
            ("sounds/effects.toml", '["X.mp3"]\nlayers = []\n', "needs layers"),
            ("sounds/effects.toml", '["X.wav"]\nlayers = ["synth 0.1 sine 440"]\n', "ending in .mp3"),
            ("sounds/effects.toml", '["X.mp3"]\nloop = 2\nlayers = ["synth 0.1 sine 440"]\n', "crossfade"),
            ("music/Tune.score.toml", SCORE.replace("C3:8", "C3:7"), "holds 7 eighths, not 8"),
            ("music/Tune.score.toml", SCORE.replace("C3:8", "H3:8"), '"H3" is not a pitch'),
            ("music/Tune.score.toml", SCORE.replace("| C3:8 |", "| C3:8 | C3:8 |"), "different numbers of bars"),
        ]
        for path, content, message in cases:
            with self.subTest(path=path, message=message):
                target = self.source / path
                original = target.read_bytes() if target.exists() else None
                target.write_bytes(content if isinstance(content, bytes) else content.encode())
                try:
                    with self.assertRaises(pipeline.AssetError) as raised:
                        pipeline.plan(self.source)
                    self.assertIn(message, str(raised.exception))
                    self.assertIn(path, str(raised.exception))
                finally:
                    if original is None:
                        target.unlink()
                    else:
                        target.write_bytes(original)

    def test_a_layer_that_clips_fails_the_build(self):
        (self.source / "sounds/effects.toml").write_text('["Loud.mp3"]\nlayers = ["synth 0.1 sine 440 vol 20"]\n')
        self.assertEqual(self.build().failed, ["sounds/effects.toml (Loud.mp3)"])


class SoundLimitsTest(unittest.TestCase):
    def test_each_fault_is_named(self):
        good = measure.Measure(seconds=0.5, peak_db=-1.0, rms_db=-15, lead_ms=0.5, tail_db=-50, seam_dip_db=0.5)
        cases = [
            ("effect", {}, []),
            ("effect", {"peak_db": 0.2}, ["clips"]),
            ("music", {"peak_db": -6.0}, ["too quiet"]),
            ("effect", {"lead_ms": 25.0}, ["starts late"]),
            ("word", {"lead_ms": 25.0, "tail_db": -12.0}, ["starts late", "cut off"]),
            ("effect", {"tail_db": -12.0}, []),  # a loop ends where it starts again
            ("music", {"lead_ms": 400.0}, []),  # a tune may begin on a rest
            ("loop", {"seam_dip_db": 9.0}, ["gaps where it repeats"]),
            ("effect", {"seam_dip_db": 9.0}, []),  # played once, it never meets its start
        ]
        for kind, changes, expected in cases:
            with self.subTest(kind=kind, changes=changes):
                found = measure.problems(kind, dataclasses.replace(good, **changes))
                self.assertEqual([note.split(" (")[0] for note in found], expected)


class NameCheckTest(unittest.TestCase):
    def test_literals_are_found_in_code_but_not_in_comments(self):
        code = textwrap.dedent('''
            // "Commented.png" is not asked for
            /* nor "Block.mp3" */
            auto a = "Spa_Tool_%d.png"; char q = '"'; auto b = "Tap \\"x\\".mp3";
            play("Tool Entry & Exit 1.mp3"); auto c = ".png"; auto d = "file.txt";
        ''')
        self.assertEqual(names.literals(code), ["Spa_Tool_%d.png", 'Tap "x".mp3', "Tool Entry & Exit 1.mp3"])

    def test_names_and_families_against_the_manifest(self):
        made = {"Tap.mp3", "A_1.png", "A_2.png", "A_3.png", "G_1.png", "G_3.png",
                "P_1_1.png", "P_1_2.png", "P_2_1.png", "P_2_3.png", "Q_1_1.png", "Q_3_1.png", "Pct_50%.png"}
        cases = [
            ("Tap.mp3", []),
            ("Gone.mp3", ['"Gone.mp3" (in a.cpp) is not made']),
            ("A_%d.png", []),
            ("None_%d.png", ['"None_%d.png" (in a.cpp) matches no made file']),
            ("G_%d.png", ['"G_%d.png" (in a.cpp): the made family number 1 skips 2']),
            ("P_%d_%d.png", ['"P_%d_%d.png" (in a.cpp): the made family number 2 (with 2 before it) skips 2']),
            ("Q_%d_%d.png", ['"Q_%d_%d.png" (in a.cpp): the made family number 1 skips 2']),
            ("Pct_%d%%.png", []),
            ("PhotoShoot_Photo.png", []),
        ]
        for name, problems in cases:
            with self.subTest(name=name):
                self.assertEqual(names.check(made, {name: ["a.cpp"]}), problems)


if __name__ == "__main__":
    unittest.main()
