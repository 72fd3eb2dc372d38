#!/usr/bin/env python3
"""Prints the browser version's figures: sizes, the time to the first frame, frame times
of the main menu and the spa in headless Chromium, and screenshots of every level's start
and ending during an autoplay.

    figures.py SITE_DIR SCREENSHOT_DIR
"""

import functools
import gzip
import http.server
import json
import os
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
import devtools  # noqa: E402


def gz(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * p))]


def main(site, shots):
    os.makedirs(shots, exist_ok=True)
    program = [os.path.join(site, n) for n in ("gloamveil.wasm", "gloamveil.js")]
    raw = sum(os.path.getsize(p) for p in program)
    print(f"program: {raw / 1e6:.2f} MB raw, {sum(gz(p) for p in program) / 1e6:.2f} MB gzip (wasm + js)")
    packs = json.load(open(os.path.join(site, "packs", "packs.json")))["packs"]
    for pack in packs:
        data = os.path.join(site, "packs", pack + ".data")
        print(f"pack {pack}: {os.path.getsize(data) / 1e6:.2f} MB raw, {gz(data) / 1e6:.2f} MB gzip")

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = functools.partial(Quiet, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    log = "document.getElementById('log').textContent"

    page = devtools.Page()
    try:
        page.navigate(base + "?seed=1&trace&no-offline")
        first = page.wait_for("window.Module && Module.gvFirstFrameMs", 60)
        print(f"first frame: {first:.0f} ms after the navigation began")
        page.wait_for(f"{log}.includes('scene MainScreen')", 60)
        time.sleep(2)
        page.evaluate("Module.gvFrameMs = []")
        time.sleep(5)
        menu = page.evaluate("Module.gvFrameMs")
        print(f"main menu: {len(menu)} frames, median {statistics.median(menu):.2f} ms, "
              f"p95 {percentile(menu, 0.95):.2f} ms of the program's own work a frame")
    finally:
        page.close()

    page = devtools.Page()
    try:
        page.navigate(base + "?autoplay&seed=1&speed=8&trace&no-offline")
        seen = set()
        spa_times = None
        deadline = time.time() + 900
        while time.time() < deadline:
            text = page.evaluate(f"window.Module && document.getElementById('log') ? {log} : ''") or ""
            for line in text.splitlines():
                words = line.split()
                if line.startswith("scene ") and len(words) == 4 and words[3] != "0" and words[1] != "LoadingScreen":
                    key = f"level{words[3]}-start-{words[1]}"
                elif line.startswith("ending level"):
                    key = f"level{words[2]}-ending"
                else:
                    continue
                if key not in seen:
                    seen.add(key)
                    page.screenshot(os.path.join(shots, key + ".png"))
                    if key.startswith("level1-start") and spa_times is None:
                        page.evaluate("Module.gvFrameMs = []")
                        spa_times = []
            if spa_times == [] and (page.evaluate("Module.gvFrameMs.length") or 0) > 200:
                spa_times = page.evaluate("Module.gvFrameMs")
                print(f"spa (speed 8: eight steps a frame): median {statistics.median(spa_times):.2f} ms, "
                      f"p95 {percentile(spa_times, 0.95):.2f} ms a frame, {statistics.median(spa_times) / 8:.2f} ms a step")
            if page.evaluate("window.Module && Module.gvExitStatus !== undefined"):
                break
            time.sleep(0.1)
        print("screenshots:", ", ".join(sorted(seen)))
    finally:
        page.close()
        server.shutdown()


if __name__ == "__main__":
    main(*sys.argv[1:3])
