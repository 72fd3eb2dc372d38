#!/usr/bin/env python3
"""Builds Gloamveil's packaged assets: build_assets.py --source assets --out build/assets."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from gvassets.pipeline import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
