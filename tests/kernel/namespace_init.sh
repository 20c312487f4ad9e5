#!/usr/bin/env bash
# The driver as the first process of a PID namespace, as in a container or
# gVisor: it runs its cases and ends with its own status, 0 or 1, rather than
# powering off (a reboot there would end the namespace and lose the status).
# Usage: namespace_init.sh DRIVER HELLO
set -uo pipefail
driver=$1
hello=$2
source "$(dirname "$0")/../environment.sh"
skip_unless_root "a PID namespace of its own needs root"
skip_unless_namespaces "the driver runs as the first process of a PID namespace of its own" --pid --fork --mount-proc
status=0
for expected in 0 1; do
    # A program that is not there fails every case it starts.
    program=$hello
    [ "$expected" -eq 1 ] && program=$hello.missing
    output=$(unshare --pid --fork --mount-proc "$driver" "$program" pipe closed)
    got=$?
    printf '%s\n' "$output"
    if [ "$got" -ne "$expected" ]; then
        echo "as PID 1 of a namespace, with $program: status $got, expected $expected"
        status=1
    fi
    if ! grep -Eq '^kernel_cases: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped$' <<<"$output"; then
        echo "no closing line"
        status=1
    fi
done
exit $status
