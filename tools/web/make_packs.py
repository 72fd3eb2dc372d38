#!/usr/bin/env python3
"""Splits the built assets into the browser's packs: "shell" (everything the launch, the
menus and the loading screen need, the sounds and fonts) and one pack per level, of the
pictures drawn for it. Each pack is Emscripten's file_packager output (NAME.data and its
loader NAME.js) holding its files under /assets and a marker /packs/NAME.ready.

    make_packs.py SOURCE_ASSETS BUILT_ASSETS OUT_DIR
"""

import json
import os
import subprocess
import sys
import tempfile

# The picture folders of each level's own art, in level order.
LEVEL_FOLDERS = {
    "level1": ["spa"],
    "level2": ["backspa"],
    "level3": ["makeup"],
    "level4": ["dressup"],
    "level5": ["nailsalon"],
    "level6": ["pumpkin"],
    "level7": ["lollipop"],
    "level8": ["cocktail"],
    "level9": ["minigames"],
}
# Pictures the pipeline composes (sheets, parts) have no picture source of their own name:
# they go by the prefix their level's screens give them.
LEVEL_PREFIXES = {
    "level1": ["Spa_"],
    "level2": ["BackSpa"],
    "level3": ["MK_"],
    "level4": ["DressupView"],
    "level5": ["NailSalon"],
    "level6": ["Pumpkin"],
    "level7": ["LV_"],
    "level8": ["CockTailView"],
    "level9": ["JigsawView", "ColorView", "MG_", "SubLevel", "Balloon"],
}
# Records of the asset pipeline, not assets.
SKIPPED = {"manifest.txt", ".gloamveil-assets.json"}
PACKAGER = "/usr/share/emscripten/tools/file_packager.py"


def main(source, built, out):
    owner = {}
    for pack, folders in LEVEL_FOLDERS.items():
        for folder in folders:
            for _, _, names in os.walk(os.path.join(source, "images", folder)):
                for name in names:
                    stem, ext = os.path.splitext(name)
                    if ext == ".svg":
                        owner[stem + ".png"] = pack
    files = {pack: [] for pack in ["shell", *LEVEL_FOLDERS]}
    for root, _, names in os.walk(built):
        for name in names:
            path = os.path.join(root, name)
            relative = os.path.relpath(path, built)
            if name in SKIPPED:
                continue
            pack = owner.get(name)
            if pack is None and name.endswith(".png"):
                pack = next((p for p, prefixes in LEVEL_PREFIXES.items() if name.startswith(tuple(prefixes))), None)
            files[pack or "shell"].append(relative)
    os.makedirs(out, exist_ok=True)
    sizes = {}
    with tempfile.TemporaryDirectory() as markers:
        for pack, relatives in files.items():
            marker = os.path.join(markers, pack + ".ready")
            open(marker, "w").close()
            listing = os.path.join(markers, pack + ".list")
            # file_packager takes SOURCE@DESTINATION; '@' in a name would need escaping, and none has one.
            entries = [f"{os.path.join(built, r)}@/assets/{r}" for r in sorted(relatives)]
            entries.append(f"{marker}@/packs/{pack}.ready")
            data = os.path.join(out, pack + ".data")
            subprocess.run([sys.executable, PACKAGER, data, "--preload", *entries,
                            f"--js-output={os.path.join(out, pack + '.js')}"],
                           check=True, stdout=subprocess.DEVNULL)
            sizes[pack] = os.path.getsize(data)
    with open(os.path.join(out, "packs.json"), "w") as f:
        json.dump({"packs": list(files), "bytes": sizes}, f, indent=1)


if __name__ == "__main__":
    main(*sys.argv[1:4])
