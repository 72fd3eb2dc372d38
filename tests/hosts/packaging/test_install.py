"""The program as a user gets it: installed into a prefix, moved, run from elsewhere; and as a Debian package.

Needs GV_BUILD_DIR (a built build folder) and GV_CMAKE, GV_CPACK (the tools that made it).
"""

import fnmatch
import gzip
import os
import pathlib
import shutil
import struct
import subprocess
import tempfile
import unittest

BUILD = pathlib.Path(os.environ.get("GV_BUILD_DIR", "build/default"))
CMAKE = os.environ.get("GV_CMAKE", "cmake")
CPACK = os.environ.get("GV_CPACK", "cpack")

APP_ID = "org.gloamveil.Gloamveil"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
ASSETS = "share/gloamveil/assets"
# One of every kind of asset the game reads.
SAMPLE_ASSETS = ("BackgrounMusic.mp3", "Load_bg.png", "2x/Load_bg.png", "arial.ttf", "BGParticle.plist",
                 "Gloamveil_Icon.png")


def png_size(path: pathlib.Path) -> tuple[int, int]:
    data = path.read_bytes()[:24]
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is no PNG"
    return struct.unpack(">II", data[16:24])


def copyright_paragraphs(text: str) -> list[dict[str, str]]:
    """The paragraphs of a machine-readable copyright file, as field name to value."""
    paragraphs = []
    for block in text.strip("\n").split("\n\n"):
        fields: dict[str, str] = {}
        name = None
        for line in block.splitlines():
            if line.startswith((" ", "\t")):
                fields[name] += "\n" + line.strip()
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        paragraphs.append(fields)
    return paragraphs


def run(arguments, **kwargs) -> subprocess.CompletedProcess:
    return subprocess.run(arguments, capture_output=True, text=True, timeout=240, **kwargs)


class InstalledTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.root = pathlib.Path(cls.temp.name)
        installed = run([CMAKE, "--install", str(BUILD), "--prefix", str(cls.root / "prefix")])
        assert installed.returncode == 0, installed.stdout + installed.stderr
        # Where a build tree keeps its assets, two folders above the program: an installed
        # program must take its own.
        (cls.root / "assets").mkdir()

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def play(self, program: pathlib.Path, name: str) -> subprocess.CompletedProcess:
        # From a folder that has nothing of the game, with the user's data folder in the temporary tree.
        elsewhere = self.root / name
        elsewhere.mkdir()
        env = dict(os.environ, XDG_DATA_HOME=str(self.root / name / "data"), HOME=str(self.root / name))
        # A sanitizer build: what the GL driver keeps at exit is no leak of ours.
        env["ASAN_OPTIONS"] = ":".join(filter(None, (os.environ.get("ASAN_OPTIONS"), "detect_leaks=0")))
        return run([str(program), "--headless", "--seconds", "5", "--screenshots", "shots"],
                   cwd=elsewhere, env=env)

    def test_tree_holds_the_program_its_assets_and_the_desktop_files(self):
        prefix = self.root / "prefix"
        self.assertTrue(os.access(prefix / "bin/gloamveil", os.X_OK))
        for name in SAMPLE_ASSETS:
            self.assertTrue((prefix / ASSETS / name).is_file(), name)
        # The pipeline's own records stay in the build.
        self.assertEqual(sorted(p.name for p in (prefix / ASSETS).glob(".*")), [])
        self.assertFalse((prefix / ASSETS / "manifest.txt").exists())
        self.assertTrue((prefix / "share/applications" / f"{APP_ID}.desktop").is_file())
        self.assertTrue((prefix / "share/metainfo" / f"{APP_ID}.metainfo.xml").is_file())
        self.assertTrue((prefix / "share/icons/hicolor/scalable/apps" / f"{APP_ID}.svg").is_file())
        for size in ICON_SIZES:
            icon = prefix / f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png"
            self.assertEqual(png_size(icon), (size, size), icon)

    def test_copyright_file_names_the_holders_of_everything_installed(self):
        prefix = self.root / "prefix"
        header, *paragraphs = copyright_paragraphs((prefix / "share/doc/gloamveil/copyright").read_text())
        self.assertEqual(header["Format"], "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        files = [p for p in paragraphs if "Files" in p]
        ours = files[0]
        self.assertEqual((ours["Files"], ours["Copyright"]), ("*", "2026 Gloamveil developers"))
        self.assertIn("All rights reserved.", ours["License"])
        # Each licence named without its text has a paragraph of its own.
        texts = {p["License"].split("\n")[0] for p in paragraphs if "Files" not in p}
        for paragraph in files:
            self.assertIn("Copyright", paragraph, paragraph)
            name, _, text = paragraph["License"].partition("\n")
            self.assertTrue(text or name in texts, paragraph)
        # A font is no work of ours: each one installed has its own holders named.
        fonts = sorted(p.relative_to(prefix).as_posix() for p in (prefix / ASSETS).rglob("*.ttf"))
        self.assertTrue(fonts)
        for font in fonts:
            patterns = [pattern for p in files[1:] for pattern in p["Files"].split()]
            self.assertTrue(any(fnmatch.fnmatchcase(font, pattern) for pattern in patterns), font)

    def test_desktop_entry_and_metainfo_validate(self):
        prefix = self.root / "prefix"
        entry = (prefix / "share/applications" / f"{APP_ID}.desktop").read_text()
        for line in ("Exec=gloamveil", f"Icon={APP_ID}", "Type=Application"):
            self.assertIn(line + "\n", entry)
        for tool, arguments in (("desktop-file-validate", [prefix / "share/applications" / f"{APP_ID}.desktop"]),
                                ("appstreamcli", ["validate", "--no-net", prefix / "share/metainfo" / f"{APP_ID}.metainfo.xml"])):
            if not shutil.which(tool):
                self.skipTest(f"{tool} is not installed")
            checked = run([tool, *map(str, arguments)])
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_prints_its_version(self):
        version = run([str(self.root / "prefix/bin/gloamveil"), "--version"])
        self.assertEqual(version.returncode, 0)
        self.assertRegex(version.stdout, r"^gloamveil \d+\.\d+\.\d+\n$")

    def test_installed_program_finds_its_assets_even_when_moved(self):
        # Moved, and renamed too: the data folder is named for the game, not the program file.
        moved = self.root / "moved/deeper"
        for program, name in ((self.root / "prefix/bin/gloamveil", "first"), (moved / "bin/spooky-spa", "after-move")):
            with self.subTest(program=str(program)):
                if name == "after-move":
                    moved.parent.mkdir(parents=True)
                    shutil.copytree(self.root / "prefix", moved, symlinks=True)
                    (moved / "bin/gloamveil").rename(program)
                played = self.play(program, name)
                output = played.stdout + played.stderr
                self.assertEqual(played.returncode, 0, output)
                self.assertNotIn("missing asset", output)
                self.assertNotIn("no asset folder", output)
                self.assertIn("ran 5.00 s of play", output)
                # Settings go to the user's data folder, named for the game.
                self.assertTrue((self.root / name / "data/gloamveil/settings.txt").is_file(), output)
                self.assertTrue(list((self.root / name / "shots").glob("*.png")))


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not shutil.which("dpkg-deb") or not shutil.which("dpkg-shlibdeps"):
            raise unittest.SkipTest("dpkg-deb and dpkg-shlibdeps are needed")
        cls.temp = tempfile.TemporaryDirectory()
        out = pathlib.Path(cls.temp.name)
        packed = run([CPACK, "--config", str(BUILD / "CPackConfig.cmake"), "-G", "DEB", "-B", str(out)])
        assert packed.returncode == 0, packed.stdout + packed.stderr
        debs = list(out.glob("*.deb"))
        assert len(debs) == 1, debs
        cls.deb = debs[0]

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def field(self, name: str) -> str:
        return run(["dpkg-deb", "--field", str(self.deb), name]).stdout.strip()

    def test_package_is_named_for_the_game_and_declares_what_it_needs(self):
        self.assertEqual(self.field("Package"), "gloamveil")
        self.assertEqual(self.field("Section"), "games")
        depends = [d.split()[0] for d in self.field("Depends").split(", ")]
        # What the program links, found by dpkg-shlibdeps, and what SDL opens at run time.
        for package in ("libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libsdl2-ttf-2.0-0", "libgles2",
                        "libegl1", "libegl-mesa0", "libgl1-mesa-dri"):
            self.assertIn(package, depends)

    def test_maintainer_is_the_one_the_build_was_given(self):
        cache = (BUILD / "CMakeCache.txt").read_text()
        given = next(line.split("=", 1)[1] for line in cache.splitlines()
                     if line.startswith("GV_PACKAGE_MAINTAINER:"))
        self.assertEqual(self.field("Maintainer"), given)
        self.assertRegex(given, r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+>$")

    def test_changelog_has_an_entry_for_the_packaged_version(self):
        with tempfile.TemporaryDirectory() as unpacked:
            run(["dpkg-deb", "--extract", str(self.deb), unpacked])
            changelog = gzip.decompress((pathlib.Path(unpacked) / "usr/share/doc/gloamveil/changelog.gz").read_bytes())
        first = changelog.decode().splitlines()[0]
        self.assertEqual(first, f"gloamveil ({self.field('Version')}) unstable; urgency=medium")
        self.assertIn(f" -- {self.field('Maintainer')}  ", changelog.decode())

    def test_package_installs_under_usr(self):
        listing = run(["dpkg-deb", "--contents", str(self.deb)]).stdout
        paths = {line.split()[-1].removeprefix(".") for line in listing.splitlines()}
        # Debian keeps a game's program in /usr/games.
        self.assertNotIn("/usr/bin/gloamveil", paths)
        for path in ("/usr/games/gloamveil", f"/usr/{ASSETS}/Load_bg.png", f"/usr/share/applications/{APP_ID}.desktop",
                     f"/usr/share/metainfo/{APP_ID}.metainfo.xml",
                     f"/usr/share/icons/hicolor/256x256/apps/{APP_ID}.png", "/usr/share/doc/gloamveil/copyright",
                     "/usr/share/doc/gloamveil/changelog.gz", "/usr/share/man/man6/gloamveil.6.gz"):
            self.assertIn(path, paths)


if __name__ == "__main__":
    unittest.main()
