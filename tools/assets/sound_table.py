#!/usr/bin/env python3
"""Prints a Markdown table of every built sound (length, peak, loudness, silence before it starts)
and fails when one clips, is not normalised, starts late, gaps where the game repeats it or, for a
word, is cut off:
sound_table.py --source assets --assets build/<name>/assets [--check]."""

import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from gvassets import measure  # noqa: E402


def main() -> int:
    parser = argparse.ArgumentParser(description="Measure every sound the asset pipeline made.")
    parser.add_argument("--source", required=True, type=pathlib.Path, help="the assets/ source folder")
    parser.add_argument("--assets", required=True, type=pathlib.Path, help="the built asset folder")
    parser.add_argument("--check", action="store_true", help="exit with status 1 when any sound has a problem")
    options = parser.parse_args()

    print("| Sound | Kind | Length (s) | Peak (dBFS) | RMS (dBFS) | Silence before (ms) | Dip at repeat (dB) | Verdict |")
    print("|---|---|---:|---:|---:|---:|---:|---|")
    failures = 0
    for name, kind in sorted(measure.sound_kinds(options.source).items(), key=lambda item: (item[1], item[0].lower())):
        try:
            found = measure.measure(measure.decode_mp3(options.assets / name))
        except measure.DecodeError as error:
            notes, cells = [str(error)], "| | | | | "
        else:
            notes = measure.problems(kind, found)
            seam = f"{found.seam_dip_db:.1f}" if kind == "loop" else ""
            cells = f"| {found.seconds:.3f} | {found.peak_db:.2f} | {found.rms_db:.1f} | {found.lead_ms:.1f} | {seam} "
        failures += bool(notes)
        print(f"| {name} | {kind} {cells}| {'; '.join(notes) or 'ok'} |")
    print(f"\n{failures} of {len(measure.sound_kinds(options.source))} sounds with problems")
    return 1 if options.check and failures else 0


if __name__ == "__main__":
    sys.exit(main())
