#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; then the same with the
# address and undefined-behaviour sanitizers, and a minute of monkey play on that build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset ci
cmake --build --preset ci
ctest --preset ci

# Sanitizer stage.
cmake --preset asan
cmake --build --preset asan
ctest --preset asan || scripts/rerun_leak_checker_crashes.sh build/asan asan
GV_MONKEY_DRAW_EVERY=600 tools/monkey/sanitized_monkey.sh 1 "${GV_CI_MONKEY_EVENTS:-4000}" build/asan
