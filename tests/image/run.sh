#!/usr/bin/env bash
# Runs the image in a real OCI runtime under podman, runc unless another is
# named, straight from the archive: the container prints exactly the line,
# nothing on standard error, and exits 0, with and without arguments, and
# locked down as tightly as podman allows. Only the host's own platform
# starts here; emulated.sh starts the others through qemu-user.
# usage: run.sh ARCHIVE SOURCE_DIR BUILD_DIR [RUNTIME [RUNTIME_FLAG...]]
set -euo pipefail
archive=$1 source_dir=$2 build=$3 runtime=${4:-runc}
runtime_flags=("${@:5}")
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/runtimes.sh"

in_store() {
    bash "$source_dir/image/store.sh" "$work/store" "$@"
}

# Outside: a mount namespace of the test's own, and afterwards a check that
# nothing the test started is left and the machine's device nodes are
# still root's.
if [ -z "${HELLO_RUN_WORK:-}" ]; then
    skip_unless_podman_as_root
    skip_unless_tools "$runtime" "$runtime"
    skip_unless_namespaces "the test runs podman in a mount namespace of its own" --mount
    [ "$runtime" != runsc ] || skip_unless_runsc
    skip_unless_cgroups "$runtime puts its containers in cgroups"
    work=$(mktemp -d "$build/image-run-$runtime.XXXXXX")
    make_device_nodes "$work"
    status=0
    HELLO_RUN_WORK=$work unshare --mount --propagation private -- bash "$0" "$@" || status=$?
    # Conmon's clean-up may still be ending; whatever a failed start left
    # behind is ended by its process id.
    end_what_is_left processes_naming "$work" "$(in_store state)" || status=1
    device_nodes_are_roots || status=1
    in_store remove
    rm -rf "$work"
    exit "$status"
fi

work=$HELLO_RUN_WORK
results=$work
use_device_nodes "$work"
# The runtime keeps its containers' state in /run (see image/store.sh),
# which must not outlive the test.
mount -t tmpfs -o mode=0755 hello-run /run
[ "$runtime" != crun ] || cgroups_for_crun
runtime_options=(--runtime "$runtime")
for flag in "${runtime_flags[@]}"; do
    runtime_options+=(--runtime-flag "$flag")
done

# The program needs one process; see runtimes.sh for gVisor's limit. runc's
# own init, a Go program, starts threads in the container's cgroup before it
# runs the program, which a limit of 1 fails now and then under load; crun,
# in C, starts none.
locked_down="--pids-limit 1"
[ "$runtime" != runc ] || locked_down="--pids-limit 8"
[ "$runtime" != runsc ] || locked_down=$gvisor_locked_down

# name | podman run options | arguments of the program
cases=(
    "plain||"
    "with arguments||one 'two words' --three"
    "locked down|--read-only --network none --cap-drop all --user 65534:65534
                 --security-opt no-new-privileges $locked_down|"
)
failures=0
for case in "${cases[@]}"; do
    IFS='|' read -r name options arguments <<<"${case//$'\n'/ }"
    eval "arguments=($arguments)"
    # A start that hangs fails; what it left running is ended outside.
    # shellcheck disable=SC2086 # the options are words
    expect_line "$runtime, $name" \
        timeout 120 bash "$source_dir/image/store.sh" "$work/store" podman "${runtime_options[@]}" \
            run --rm --quiet --cidfile "$work/${name// /-}.cid" $options "oci-archive:$archive" "${arguments[@]}"
done
containers=$(in_store podman "${runtime_options[@]}" ps --all --quiet)
if [ -n "$containers" ]; then
    echo "containers left after podman run --rm: $containers"
    failures=$((failures + 1))
fi
no_cgroups_left "$work"/*.cid || failures=$((failures + 1))
exit $((failures > 0))
