#!/usr/bin/env bash
# After a failed sanitizer test run: reruns the failed tests once, but only when every one
# of them passed all its checks and then failed because LeakSanitizer's own thread crashed
# while stopping the process at exit ("Tracer caught signal"), which happens now and then
# on a loaded machine and says nothing about the program. Any other failure stands.
#
# Usage: scripts/rerun_leak_checker_crashes.sh BUILD_DIR PRESET
set -euo pipefail
build=$1
preset=$2
log=$build/Testing/Temporary/LastTest.log
failed=$build/Testing/Temporary/LastTestsFailed.log
[[ -s $failed && -s $log ]] || exit 1

names=()
while IFS=: read -r _ name; do names+=("$name"); done <"$failed"
for name in "${names[@]}"; do
    # The test's own output, between its header and its end line.
    output=$(awk -v name="$name" '
        $0 ~ /^[0-9]+\/[0-9]+ Testing: / && substr($0, index($0, ": ") + 2) == name { inside = 1 }
        inside { print }
        inside && index($0, "\"" name "\" end time:") == 1 { exit }
    ' "$log")
    if ! grep -q "Tracer caught signal" <<<"$output" ||
        ! grep -q "LeakSanitizer has encountered a fatal error" <<<"$output" ||
        grep -qE "\[  FAILED  \]|ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error:" <<<"$output"; then
        echo "$name failed on its own account: not rerun." >&2
        exit 1
    fi
done
echo "LeakSanitizer's tracer crashed at the exit of ${#names[@]} test(s) that had passed: running them again." >&2
ctest --preset "$preset" --rerun-failed
