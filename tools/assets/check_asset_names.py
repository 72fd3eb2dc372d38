#!/usr/bin/env python3
"""Checks that every asset the game's code names is made: check_asset_names.py --manifest M --code game."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from gvassets.names import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
