#!/usr/bin/env python3
"""Fails when a committed touch script differs from what its generator writes today, so a
change to a generator or to the shared verbs cannot leave the replayed scripts behind.

  python3 tools/touch-scripts/check_generated.py
"""

import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent

# (generator, its arguments, the scripts it writes: on standard output when one is named
# and no folder argument is given)
TO_STDOUT = [
    ("make_level1_spa.py", [], "level1-spa.txt"),
    ("make_level2_backspa.py", [], "level2-backspa.txt"),
    ("make_level5_nailsalon.py", [], "level5-nailsalon.txt"),
    ("make_level6_pumpkin.py", [], "level6-pumpkin.txt"),
    ("make_treats.py", ["7"], "level7-lollipop.txt"),
    ("make_treats.py", ["8"], "level8-cocktail.txt"),
    ("make_level9_minigames.py", [], "level9-minigames.txt"),
]
TO_FOLDER = [("make_levels3_4.py", ["level3-4-makeup-dressup.txt", "level4-dressup-alone.txt"])]


def main():
    stale = []
    for generator, arguments, script in TO_STDOUT:
        out = subprocess.run([sys.executable, str(HERE / generator), *arguments], check=True,
                             capture_output=True, text=True).stdout
        if out != (HERE / script).read_text():
            stale.append(f"{script} (from {generator} {' '.join(arguments)})")
    with tempfile.TemporaryDirectory() as folder:
        for generator, scripts in TO_FOLDER:
            subprocess.run([sys.executable, str(HERE / generator), folder], check=True)
            for script in scripts:
                if (pathlib.Path(folder) / script).read_text() != (HERE / script).read_text():
                    stale.append(f"{script} (from {generator})")
    for line in stale:
        print(f"stale touch script: {line}: run its generator and commit the result")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
