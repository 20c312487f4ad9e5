#!/usr/bin/env bash
# Runs the image in a real OCI runtime, runc under podman, straight from the
# archive: the container prints exactly the line and exits 0, with and without
# arguments, and locked down as tightly as podman allows. Only the host's own
# platform can start here; the others are run under qemu-user by contents.sh.
# usage: run.sh ARCHIVE SOURCE_DIR BUILD_DIR
set -euo pipefail
archive=$1 source_dir=$2 build=$3
source "$(dirname "$0")/common.sh"
skip_unless_podman_as_root
work=$(mktemp -d "$build/image-run.XXXXXX")
in_store() {
    bash "$source_dir/image/store.sh" "$work/store" "$@"
}
# Podman 4.3's clean-up after a container calls runc without the store's
# runc root, and runc makes its default one, /run/runc, which an empty one
# left behind by this test must not outlive it.
if [ -e /run/runc ]; then runc_root_made=; else runc_root_made=yes; fi
trap 'in_store remove; rm -rf "$work"; [ -z "$runc_root_made" ] || rmdir /run/runc 2>/dev/null || true' EXIT

# name | podman run options | arguments of the program
cases=(
    "plain||"
    "with arguments||one 'two words' --three"
    "locked down|--read-only --network none --cap-drop all --user 65534:65534
                 --security-opt no-new-privileges --pids-limit 1|"
)
failures=0
for case in "${cases[@]}"; do
    IFS='|' read -r name options arguments <<<"${case//$'\n'/ }"
    eval "arguments=($arguments)"
    status=0
    # shellcheck disable=SC2086 # the options are words
    in_store podman run --rm --quiet $options "oci-archive:$archive" "${arguments[@]}" \
        >"$work/output" 2>"$work/errors" || status=$?
    if [ "$status" != 0 ] || ! printf 'Hello, World!\n' | cmp -s - "$work/output"; then
        echo "$name: exit status $status, output:"
        cat -A "$work/output"
        echo "errors:"
        cat "$work/errors"
        failures=$((failures + 1))
    fi
done
left=$(in_store podman ps --all --quiet)
if [ -n "$left" ]; then
    echo "containers left after podman run --rm: $left"
    failures=$((failures + 1))
fi
exit $((failures > 0))
