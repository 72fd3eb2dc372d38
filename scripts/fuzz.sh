#!/usr/bin/env bash
# Fuzzes every parser of outside data for SECONDS each (default 600) with libFuzzer.
# New inputs go to build/fuzz/corpus/<target>; crashes to build/fuzz/crashes/<target>.
# Copy a crash into tools/fuzz/corpus/<target>/ once fixed: the test suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
for bin in build/fuzz/tools/fuzz/fuzz_*; do
  name=${bin##*/fuzz_}
  mkdir -p build/fuzz/corpus/$name build/fuzz/crashes/$name
  echo "== $name: ${seconds}s"
  "$bin" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/crashes/$name/ \
    build/fuzz/corpus/$name tools/fuzz/corpus/$name 2>&1 | grep -E "stat::number_of_executed_units|stat::peak_rss|ERROR|SUMMARY" || true
done
