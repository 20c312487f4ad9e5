#!/usr/bin/env bash
# Runs the kernel case driver on this machine's kernel: fails on any failed
# case, on a missing closing line, or on a driver that did not end with 0;
# exits 77 when it ran one case and that case was skipped.
# Usage: run.sh DRIVER HELLO [CASE...]
set -uo pipefail
driver=$1
shift
output=$("$driver" "$@")
status=$?
printf '%s\n' "$output"
if grep -q '^FAIL ' <<<"$output"; then
    echo "failed cases: $(sed -n 's/^FAIL \([^:]*\):.*/\1/p' <<<"$output" | tr '\n' ' ')"
    exit 1
fi
if ! grep -Eq '^kernel_cases: [0-9]+ passed, 0 failed, [0-9]+ skipped$' <<<"$output"; then
    echo "the driver ended without its closing line (status $status)"
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "the driver ended with status $status"
    exit 1
fi
if [ $# -eq 2 ] && grep -q "^skip $2: " <<<"$output"; then
    exit 77
fi
