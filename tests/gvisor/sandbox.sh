#!/usr/bin/env bash
# The sandbox runs of run.sh, inside its namespaces: runsc with no network
# (this runsc refuses a sandbox network in every namespace here) on the
# ptrace platform (it has no systrap, and kvm hangs here), its state, logs and
# bundles under WORK.
#
# First the kernel case driver runs inside the sandbox beside hello: its pipes,
# sockets, files and ptys are the sentry's, and so is hello's every system
# call. Each case passes, or the driver skips it saying why: the console
# (only as a booted kernel's init), the hung-up pty (the sentry does not hang
# a pty up when its master closes: a write still succeeds, where Linux answers
# EIO) and the system-call trace (no PTRACE_GET_SYSCALL_INFO).
#
# Then hello runs alone as the sandbox's process on streams of the host's,
# where gVisor differs from Linux, not through the program's fault:
# - a pipe of the host's whose reader has gone answers EPIPE, and the sentry
#   raises no SIGPIPE for it: the program's own signal ends it;
# - the sandbox's first process gets the signals it does not handle, where
#   Linux drops them for PID 1: so hello dies of SIGPIPE there, and runsc
#   exits 128 + 13, where runc's hello exits 1;
# - a regular file of the host's is written at the sentry's own offset, from
#   0, not at the host descriptor's (only O_APPEND is kept): so only a new
#   file is compared here.
# usage: sandbox.sh HELLO KERNEL_CASES WORK
set -euo pipefail
hello=$1 driver=$2 work=$3

# runsc gives the sandbox's standard streams to the container's user: let it
# have nodes of this namespace's own, never the machine's.
mkdir "$work/dev"
mount -t tmpfs -o mode=755 gvisor-test-dev "$work/dev"
mknod -m 666 "$work/dev/null" c 1 3
mknod -m 666 "$work/dev/full" c 1 7
mount --bind "$work/dev/null" /dev/null
mount --bind "$work/dev/full" /dev/full
exec </dev/null

rootfs=$work/rootfs
mkdir -p "$rootfs"
cp "$hello" "$rootfs/hello"
cp "$driver" "$rootfs/kernel_cases"

# Writes the bundle of sandbox NAME, whose process runs ARGUMENTS as user and
# group ID with the capabilities CAPABILITIES (a JSON array), on the read-only
# root above, with a tmpfs of its own on /tmp.
bundle() {
    local name=$1 id=$2 capabilities=$3
    shift 3
    mkdir -p "$work/$name"
    jq -n --arg root "$rootfs" --argjson id "$id" --argjson capabilities "$capabilities" '{
        ociVersion: "1.0.2",
        process: {user: {uid: $id, gid: $id}, args: $ARGS.positional, env: ["PATH=/"], cwd: "/tmp",
                  capabilities: {bounding: $capabilities, effective: $capabilities,
                                 permitted: $capabilities}},
        root: {path: $root, readonly: true},
        mounts: [{destination: "/proc", type: "proc", source: "proc"},
                 {destination: "/tmp", type: "tmpfs", source: "tmpfs"}],
        linux: {namespaces: [{type: "pid"}, {type: "mount"}, {type: "ipc"}, {type: "uts"},
                             {type: "network"}]}
    }' --args "$@" >"$work/$name/config.json"
}

# Runs sandbox NAME to its end, or for at most SECONDS; its exit status is its
# process's (128 + the signal that killed it). The bundles set no limits, so
# no cgroups: runsc would make one named after each container in every
# hierarchy of the machine, and leave them there.
sandbox() {
    timeout --kill-after=5 "$2" \
        runsc --root "$work/state" --log "$work/$1/runsc.log" --network=none --platform=ptrace \
        --ignore-cgroups run --bundle "$work/$1" "$1"
}

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# The driver, with every case: where the sentry lacks what a case needs, the
# driver skips it and says why.
mapfile -t cases < <("$driver" --list)
# It runs as root, with the capability to make the PID namespace in which
# hello is PID 1, and those to signal, trace and limit its children.
driver_capabilities='["CAP_SYS_ADMIN", "CAP_KILL", "CAP_SYS_PTRACE", "CAP_SYS_RESOURCE"]'
bundle driver 0 "$driver_capabilities" /kernel_cases /hello
driver_deadline=240
status=0
sandbox driver "$driver_deadline" >"$work/driver/output" 2>"$work/driver/errors" || status=$?
cat "$work/driver/output"
for name in "${cases[@]}"; do
    grep -qE "^(ok $name(: .+)?|skip $name: .+)\$" "$work/driver/output" ||
        grep -qE "^FAIL $name: " "$work/driver/output" ||
        fail "$name: the driver printed no line for it"
done
if grep -q '^FAIL ' "$work/driver/output"; then
    fail "the driver's cases above"
elif ! grep -qE '^kernel_cases: [0-9]+ passed, 0 failed, [0-9]+ skipped$' "$work/driver/output"; then
    fail "the driver ended without its closing line"
fi
if [ "$status" = 124 ]; then
    fail "the driver's sandbox had not ended after $driver_deadline s"
elif [ "$status" != 0 ]; then
    fail "the driver's sandbox exited $status"
fi
if [ -s "$work/driver/errors" ]; then
    fail "the driver's sandbox wrote to standard error:"
    cat "$work/driver/errors"
fi

# hello alone, on the host's streams, as the container image's user.
# name | standard output | exit status | the line arrives
alone=(
    "a pipe|pipe|0|yes"
    "a new regular file|file|0|yes"
    "a pipe whose reader has gone|gone|141|"
    "/dev/full|full|1|"
    "closed|closed|1|"
)
number=0
for entry in "${alone[@]}"; do
    IFS='|' read -r name output expected line <<<"$entry"
    number=$((number + 1))
    id=alone-$number
    bundle "$id" 65534 "[]" /hello
    received=$work/$id/received
    status=0
    case $output in
        pipe) sandbox "$id" 30 2>"$work/$id/errors" | cat >"$received" || status=${PIPESTATUS[0]} ;;
        file) sandbox "$id" 30 >"$received" 2>"$work/$id/errors" || status=$? ;;
        gone)
            exec {to_gone}> >(exit 0)
            wait $!
            sandbox "$id" 30 >&"$to_gone" 2>"$work/$id/errors" || status=$?
            exec {to_gone}>&- ;;
        full) sandbox "$id" 30 >/dev/full 2>"$work/$id/errors" || status=$? ;;
        closed) sandbox "$id" 30 >&- 2>"$work/$id/errors" || status=$? ;;
    esac
    if [ "$status" != "$expected" ]; then
        fail "hello alone, standard output $name: exit status $status, not $expected"
    elif [ -n "$line" ] && ! printf 'Hello, World!\n' | cmp -s - "$received"; then
        fail "hello alone, standard output $name: received $(od -An -c "$received")"
    elif [ -s "$work/$id/errors" ]; then
        fail "hello alone, standard output $name: standard error has $(cat "$work/$id/errors")"
    else
        echo "ok hello alone, standard output $name"
    fi
done

exit $((failures > 0))
