#!/usr/bin/env bash
# Builds the browser version into build/web/ and serves it on this machine:
#   scripts/web.sh                 build, then serve on http://127.0.0.1:8000/
#   scripts/web.sh --build-only    build only
#   scripts/web.sh --lan           serve on every address (0.0.0.0), for a phone on the same network
#   scripts/web.sh --port N        another port
#   --build-dir DIR, --assets DIR  build elsewhere, on the assets of another native build (tests)
# The page's address takes the players: ?autoplay, ?monkey=SEED&events=N, ?seed=N, ?trace,
# and ?speed=N (N frames of 1/60 s per animation frame, for scripted runs).
# Nothing is downloaded: Emscripten, Chromium and the stb headers are Debian's.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
address=127.0.0.1
port=8000
build=build/web
assets=
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --lan) address=0.0.0.0 ;;
    --port) port=$2; shift ;;
    --build-dir) build=$2; shift ;;
    --assets) assets=$2; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--lan] [--port N] [--build-dir DIR] [--assets DIR]" >&2; exit 2 ;;
  esac
  shift
done

scripts/deps.sh
if [ -z "$assets" ]; then
  # The assets are built natively, once, for both programs.
  cmake --preset default >/dev/null
  cmake --build --preset default --target gloamveil_assets
  assets=$PWD/build/default/assets
fi

# Debian's Emscripten finds Debian's acorn through NODE_PATH. Its cache is frozen (it never
# builds nor fetches a library); a tree of links to it gives em++ a lock file it may write.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p "$build"
build=$(cd "$build" && pwd)
export EM_CACHE="$build/emcache"
if [ ! -d "$EM_CACHE/sysroot" ]; then
  cp -rs /usr/share/emscripten/cache "$EM_CACHE"
  rm -f "$EM_CACHE/cache.lock" && : >"$EM_CACHE/cache.lock"
fi
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGV_WERROR=ON \
  -DGV_WEB_ASSET_DIR="$assets" >/dev/null
cmake --build "$build" -j8
site=$build/hosts/web
echo "built: $site (gloamveil.js, gloamveil.wasm, the page and the asset packs)"
[ "$build_only" = 1 ] && exit 0

echo "serving http://$address:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind "$address" --directory "$site"
