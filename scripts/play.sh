#!/usr/bin/env bash
# Builds the game and its assets and opens it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default
cmake --build --preset default
game=build/default/hosts/desktop/gloamveil
if [ ! -x "$game" ]; then
  echo "The game is not built yet: only the engine and its tests exist so far."
  exit 0
fi
exec "$game" "$@"
