#!/usr/bin/env bash
# The long proof, outside CI: many monkey events over several seeds on a sanitizer build,
# the seeds side by side.
#   tools/monkey/monkey_benchmark.sh [EVENTS] [SEEDS] [BUILD_DIR] [JOBS]
# defaults: 1000000 events over 10 seeds on build/asan, 4 at a time. Prints each seed's
# figures, then the totals, the deepest step reached on each screen and the wall time;
# exits non-zero if any seed failed.
set -uo pipefail
cd "$(dirname "$0")/../.."
events=${1:-1000000}
seeds=${2:-10}
build=${3:-build/asan}
jobs=${4:-4}
per_seed=$(( (events + seeds - 1) / seeds ))
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

start=$(date +%s)
seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c \
  "tools/monkey/sanitized_monkey.sh {} $per_seed '$build' > '$out/{}.log' 2>&1; echo \$? > '$out/{}.status'"
wall=$(( $(date +%s) - start ))

failed=0
for seed in $(seq 1 "$seeds"); do
  status=$(cat "$out/$seed.status")
  [ "$status" = 0 ] || failed=$((failed + 1))
  echo "seed $seed (status $status): $(grep '^monkey:' "$out/$seed.log" || tail -3 "$out/$seed.log")"
done
cat "$out"/*.log | awk '
  /^monkey: / { events += $2; faults += $4; frames += $8 }
  /^monkey reached / {
    screen = $3; sub(":", "", screen)
    for (i = 1; i <= NF; i++) if ($i == "step") { step = $(i + 1); sub(",", "", step) }
    if (!(screen in deepest) || step + 0 > deepest[screen] + 0) deepest[screen] = step
  }
  END {
    printf "total: %d events, %d faults, %d frames\n", events, faults, frames
    for (s in deepest) printf "deepest step on %s: %s\n", s, deepest[s]
  }'
echo "wall time: ${wall} s for $seeds seeds of $per_seed events, $jobs at a time; $failed seed(s) failed"
[ "$failed" = 0 ]
