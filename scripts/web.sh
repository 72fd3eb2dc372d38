#!/usr/bin/env bash
# Builds the browser version into build/web/ and serves it on this machine:
#   scripts/web.sh                 build, then serve on http://127.0.0.1:8000/
#   scripts/web.sh --build-only    build only
#   scripts/web.sh --lan           serve on every address (0.0.0.0), for a phone on the same network
#   scripts/web.sh --port N        another port
# The page's address takes the players: ?autoplay, ?monkey=SEED&events=N, ?seed=N, ?trace,
# and ?speed=N (N frames of 1/60 s per animation frame, for scripted runs).
# Nothing is downloaded: Emscripten, Chromium and the stb headers are Debian's.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
address=127.0.0.1
port=8000
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --lan) address=0.0.0.0 ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--lan] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

scripts/deps.sh
# The assets are built natively, once, for both programs.
cmake --preset default >/dev/null
cmake --build --preset default --target gloamveil_assets

# Debian's Emscripten finds Debian's acorn through NODE_PATH. Its cache is frozen (it never
# builds nor fetches a library); a tree of links to it gives em++ a lock file it may write.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EM_CACHE="$PWD/build/web/emcache"
if [ ! -d "$EM_CACHE/sysroot" ]; then
  mkdir -p build/web
  cp -rs /usr/share/emscripten/cache "$EM_CACHE"
  rm -f "$EM_CACHE/cache.lock" && : >"$EM_CACHE/cache.lock"
fi
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DGV_WERROR=ON \
  -DGV_WEB_ASSET_DIR="$PWD/build/default/assets" >/dev/null
cmake --build build/web -j8
site=build/web/hosts/web
echo "built: $site (gloamveil.js, gloamveil.wasm, the page and the asset packs)"
[ "$build_only" = 1 ] && exit 0

echo "serving http://$address:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind "$address" --directory "$site"
