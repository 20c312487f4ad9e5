#!/usr/bin/env bash
# Runs hello inside a gVisor sandbox, where a second, independent
# implementation of Linux's system calls (the sentry) serves it: the kernel
# case driver beside it, and hello alone on the host's streams (sandbox.sh).
# Everything runs in a mount, network and PID namespace of the test's own, so
# that the private device nodes it binds over the machine's stay there and
# every process runsc starts ends with the namespace, also on a timeout.
# Afterwards the machine's /dev/null and /dev/full must still be as they were:
# runsc hands the sandbox's standard streams to the container's user.
# usage: run.sh HELLO KERNEL_CASES BUILD_DIR
set -euo pipefail
hello=$1 driver=$2 build=$(cd "$3" && pwd)
here=$(cd "${BASH_SOURCE[0]%/*}" && pwd)

source "$here/../environment.sh"
source "$here/../reachable_folder.sh"
skip_unless_runsc
skip_unless_tools "util-linux, mount, coreutils, jq" unshare mknod mount jq timeout
skip_unless_namespaces "the sandboxes run in mount, network and PID namespaces of the test's own" \
    --mount --net --pid --fork

nodes=(/dev/null /dev/full)
before=$(stat -c '%n %U:%G %a' "${nodes[@]}")
work=$(mktemp -d "$build/gvisor.XXXXXX")
# runsc makes its sandbox's root in TMPDIR.
make_reachable_folder gvisor 0711
trap 'rm -rf "$reachable"' EXIT
status=0
TMPDIR=$reachable timeout --kill-after=10 280 \
    unshare --mount --net --pid --fork --kill-child --mount-proc --propagation private \
    bash "$here/sandbox.sh" "$hello" "$driver" "$work" || status=$?
[ "$status" != 124 ] || echo "the sandbox runs had not ended after 280 s and were killed"

after=$(stat -c '%n %U:%G %a' "${nodes[@]}")
if [ "$after" != "$before" ]; then
    echo "the machine's device nodes changed, put back now:"
    diff <(echo "$before") <(echo "$after") || true
    for node in "${nodes[@]}"; do
        chown root:root "$node"
        chmod 666 "$node"
    done
    status=1
fi

if [ "$status" = 0 ] || [ "$status" = 77 ]; then
    rm -rf "$work"
else
    echo "runsc's state, logs and the bundles are kept in $work"
fi
exit "$status"
