#!/usr/bin/env bash
# Builds the game and its assets and opens it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default
cmake --build --preset default
exec build/default/hosts/desktop/gloamveil "$@"
