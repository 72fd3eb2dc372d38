"""The browser version in a real browser: Debian's Chromium, headless, driven over its
DevTools protocol. Touches are sent to the page as the browser's own touch events.

    browser_test.py SITE_DIR DESKTOP_PROGRAM TOUCH_SCRIPTS_DIR

Skips (exit status 77, with the reason) only when Chromium cannot start."""

import functools
import http.server
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "web"))
import devtools  # noqa: E402
import png_rgba  # noqa: E402

SITE, DESKTOP, TOUCH_SCRIPTS = sys.argv[1:4] if len(sys.argv) >= 4 else (None, None, None)

# The page is the desktop window's size: 540 x 960 CSS pixels on a 9 : 16 design of 768 x 1024
# points, origin at the bottom left.
PAGE_W, PAGE_H = 540, 960
DESIGN_W, DESIGN_H = 768, 1024
LEVELS = 9
# The main menu's play button stands at (153, 370) in a layer squashed to 0.8 about y 512.
PLAY_BUTTON = (153, 512 + (370 - 512) * 0.8)
# Screenshots: a pixel differs when a channel is off by more than this; text (FreeType on
# the desktop, stb_truetype here) and the two software rasterisers' edges account for the rest.
CHANNEL_TOLERANCE = 40
MAX_DIFFERING = 0.04

EXIT = "window.Module && Module.gvExitStatus !== undefined ? String(Module.gvExitStatus) : ''"
LOG = "document.getElementById('log') ? document.getElementById('log').textContent : ''"
TIME = "window.Module && Module.gvTime !== undefined ? Module.gvTime : -1"


def to_css(x, y):
    return x * PAGE_W / DESIGN_W, PAGE_H - y * PAGE_H / DESIGN_H


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        handler = functools.partial(QuietHandler, directory=SITE)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.base = f"http://127.0.0.1:{cls.server.server_address[1]}/index.html"
        cls.shots = tempfile.mkdtemp(prefix="gloamveil-browser-")

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()

    def setUp(self):
        self.page = devtools.Page(PAGE_W, PAGE_H)

    def tearDown(self):
        self.page.close()

    def open(self, query):
        self.page.navigate(self.base + query)

    def log(self):
        return self.page.evaluate(LOG) or ""

    def wait_until_time(self, seconds, timeout=120):
        self.assertTrue(self.page.wait_for(f"({TIME}) >= {seconds}", timeout, poll=0.02),
                        f"the page's clock did not reach {seconds} s")

    def desktop_screenshot(self, seconds, script=None):
        folder = tempfile.mkdtemp(dir=self.shots)
        command = [DESKTOP, "--headless", "--seed", "1", "--seconds", str(seconds), "--screenshots", folder]
        if script:
            command += ["--touch-script", script]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        ends = [name for name in os.listdir(folder) if "-end-" in name]
        self.assertEqual(len(ends), 1)
        return os.path.join(folder, ends[0])

    def assert_looks_like(self, browser_png, desktop_png):
        share = png_rgba.differing_fraction(png_rgba.read_png(browser_png), png_rgba.read_png(desktop_png),
                                            CHANNEL_TOLERANCE)
        print(f"{os.path.basename(browser_png)}: {share:.2%} of pixels differ by more than {CHANNEL_TOLERANCE}")
        self.assertLessEqual(share, MAX_DIFFERING, f"{browser_png} against {desktop_png}")

    def test_autoplay_completes_every_level(self):
        self.open("?autoplay&seed=1&speed=32")
        status = self.page.wait_for(EXIT, 420, poll=1)
        log = self.log()
        self.assertEqual(status, "0", log[-2000:])
        for level in range(1, LEVELS + 1):
            self.assertIn(f"completed level {level}\n", log)
        # Every picture and sound of every level came with the packs.
        self.assertNotIn("missing asset", log)

    def test_main_menu_matches_the_desktop(self):
        self.open("?seed=1&seconds=10&speed=4")
        self.assertEqual(self.page.wait_for(EXIT, 120), "0")
        shot = os.path.join(self.shots, "browser-main-menu.png")
        self.page.screenshot(shot)
        self.assert_looks_like(shot, self.desktop_screenshot(10))

    def spa_script(self):
        """The hand-written touches of level 1 up to the end of its first step."""
        events = []
        with open(os.path.join(TOUCH_SCRIPTS, "level1-spa.txt")) as f:
            for line in f:
                if line.startswith("# Step 2"):
                    break
                parts = line.split("#")[0].split()
                if parts:
                    events.append((float(parts[0]), parts[1], float(parts[2]), float(parts[3])))
        return events

    def play(self, events, until=None):
        kinds = {"down": "touchStart", "move": "touchMove", "up": "touchEnd", "cancel": "touchCancel"}
        for at, kind, x, y in events:
            if until is not None and at >= until:
                return
            self.wait_until_time(at)
            self.page.touch(kinds[kind], *to_css(x, y))

    def test_touches_tap_play_and_rub_the_first_cream(self):
        events = self.spa_script()
        # The script's first tap is the play button.
        self.assertEqual((events[0][1], events[0][2], events[0][3]), ("down", *PLAY_BUTTON))
        self.open("?seed=1&trace")
        self.play(events)
        self.assertTrue(self.page.wait_for(f"({LOG}).includes('step level 1 step 1')", 30),
                        "the first cream did not complete: " + self.log()[-1500:])
        log = self.log()
        for scene in ("MainScreen", "CharacterSelection", "Level_Screen", "SpaView"):
            self.assertIn(f"scene {scene} ", log)

    def test_spa_matches_the_desktop(self):
        events = self.spa_script()
        start = max(at for at, kind, _, _ in events if at < 30) + 1
        cream = min(at for at, kind, _, _ in events if at > start)
        stop = (start + cream) / 2
        navigation = [e for e in events if e[0] < stop]
        script = os.path.join(self.shots, "to-spa.txt")
        with open(script, "w") as f:
            f.writelines(f"{at} {kind} {x} {y}\n" for at, kind, x, y in navigation)
        self.open(f"?seed=1&seconds={stop}")
        self.play(navigation)
        self.assertEqual(self.page.wait_for(EXIT, 120), "0")
        shot = os.path.join(self.shots, "browser-spa.png")
        self.page.screenshot(shot)
        self.assert_looks_like(shot, self.desktop_screenshot(stop, script))

    def test_a_reload_keeps_the_settings(self):
        read = "(function(){try{var s=Module.FS.stat('/data/settings.txt');" \
               "return [Module.FS.readFile('/data/settings.txt',{encoding:'utf8'}), s.mtime.getTime()];}" \
               "catch(e){return null;}})()"
        self.open("?seed=1&trace")
        self.assertTrue(self.page.wait_for(f"({LOG}).includes('scene MainScreen')", 60))
        time.sleep(2.5)  # the writable folder reaches the browser's storage every second
        # The browser decoded the game's MP3s itself: the menu's music at least, and none failed.
        decoded = self.page.evaluate("(function(){var s=Object.values(Module.gvAudio.sounds);"
                                     "return [s.filter(x=>x.buffer).length, s.filter(x=>x.failed).length];})()")
        self.assertGreater(decoded[0], 0)
        self.assertEqual(decoded[1], 0)
        saved = self.page.evaluate(read)
        self.assertIsNotNone(saved)
        self.assertRegex(saved[0], r"(?m)^isFirst=1$")
        self.page.call("Page.reload")
        # Read back from the browser's storage before the game starts; not written anew.
        self.assertTrue(self.page.wait_for(f"({LOG}).includes('scene First_Screen')", 60))
        self.assertEqual(self.page.evaluate(read), saved)

    def test_plays_offline_after_the_first_visit(self):
        handler = functools.partial(QuietHandler, directory=SITE)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
        try:
            self.page.navigate(base)
            cached = ("navigator.serviceWorker.ready.then(() => caches.open('gloamveil-1'))"
                      ".then(c => c.keys()).then(k => k.length)")
            # The shell's ten files and two per level.
            self.assertTrue(self.page.wait_for(f"{cached}.then(n => n >= {10 + 2 * LEVELS})", 120))
        finally:
            server.shutdown()
            server.server_close()
        # No server any more: the page, the program and the packs come from the cache.
        self.page.navigate(base + "?autoplay&seed=1&speed=32")
        self.assertTrue(self.page.wait_for(f"({LOG}).includes('completed level 2')", 240),
                        "offline: " + self.log()[-1500:])
        self.assertNotIn("missing asset", self.log())


if __name__ == "__main__":
    try:
        devtools.Page(PAGE_W, PAGE_H).close()
    except devtools.BrowserUnavailable as why:
        print(f"SKIPPED: Chromium cannot start here: {why}")
        sys.exit(77)
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[4:]])  # further arguments: test names
