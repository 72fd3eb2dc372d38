#!/usr/bin/env bash
# Plays the game headless with the monkey, as built with the sanitizers:
#   tools/monkey/sanitized_monkey.sh SEED EVENTS [BUILD_DIR]   (default build/asan)
# GV_MONKEY_DRAW_EVERY (default 60) sets how often a frame is drawn.
# Exits non-zero on any fault the monkey sees (a frame over its limit, a logged error) and on
# any sanitizer report, leaks included. Prints the monkey's figures.
set -euo pipefail
cd "$(dirname "$0")/../.."
seed=$1
events=$2
build=${3:-build/asan}

# The sanitizer runtime first, then the GL driver, kept loaded to the end so that
# LeakSanitizer can name what the driver keeps (see tests/lsan.supp).
runtime=$(c++ -print-file-name=libasan.so)
preload="$runtime"
for driver in libEGL_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
  if [ -e "$driver" ] || [ "${driver#/}" = "$driver" ]; then preload="$preload $driver"; fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=offscreen
export LD_PRELOAD="$preload"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build/hosts/desktop/gloamveil" --headless --monkey "$seed" --events "$events" \
  --draw-every "${GV_MONKEY_DRAW_EVERY:-60}" \
  --data-dir "$scratch/data" --pictures-dir "$scratch/pictures" 2>"$scratch/log" || {
  status=$?
  grep -v '^host: \|^is connected' "$scratch/log" | tail -60 >&2 || true
  echo "monkey seed $seed: failed with status $status" >&2
  exit "$status"
}
grep '^monkey\|^ran ' "$scratch/log"
