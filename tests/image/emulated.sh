#!/usr/bin/env bash
# Starts every platform of the image in a real OCI runtime, as a user of an
# amd64 machine with qemu's binfmt handlers does: `podman pull --platform`
# and `podman run` start each platform's image, and runc the bundle umoci
# unpacked from it, and the kernel hands a foreign /hello to qemu-user. The
# handlers are registered in a binfmt_misc of the test's own, in a user
# namespace of its own (Linux 6.7 and later give each user namespace that
# mounts one its own), never in the machine's. Each container must print
# exactly the line, nothing on standard error, exit 0, as 65534:65534.
# usage: emulated.sh ARCHIVE SOURCE_DIR STAGE BUILD_DIR PRESET=OS/ARCHITECTURE[/VARIANT]...
set -euo pipefail
arguments=("$@")
archive=$1 source_dir=$2 stage=$3 build=$4
shift 4
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/runtimes.sh"
# The user namespace's uids and gids, 0 to 69999 as on the machine: root and
# nobody are who they are outside.
ids=70000

in_store() {
    bash "$source_dir/image/store.sh" "$work/store" "$@"
}

# In the user namespace: registers a handler for each platform the kernel
# cannot run by itself, and runs each platform's image.
if [ "${HELLO_EMULATED_IN:-}" = user-namespace ]; then
    work=$HELLO_EMULATED_WORK
    results=$work
    until [ -n "$(cat /proc/self/uid_map)" ] && [ -n "$(cat /proc/self/gid_map)" ]; do sleep 0.01; done
    mkdir "$work/binfmt_misc"
    mount -t binfmt_misc hello-binfmt "$work/binfmt_misc"
    # Podman's locks, in /dev/shm, and the runtime's containers, in /run,
    # are the test's own (see image/store.sh).
    mount -t tmpfs hello-shm /dev/shm
    mount -t tmpfs -o mode=0755 hello-run /run
    failures=0
    for row in "$@"; do
        preset=${row%%=*} platform=${row#*=}
        bundle=$work/$preset
        read -r emulator _ <"$stage/$preset.emulator" || true
        if [ -n "$emulator" ] && [ -e "$work/binfmt_misc/$emulator" ]; then
            how="through $emulator-static"
        else
            # The kernel runs the program itself, or has no handler for it yet.
            status=0
            "$bundle/rootfs/hello" >"$work/$preset.direct" 2>&1 || status=$?
            if [ "$status" = 0 ]; then
                how=natively
            elif ! grep -q 'Exec format error' "$work/$preset.direct"; then
                echo "$platform: with no handler, /hello did not fail as a foreign program: $(cat "$work/$preset.direct")"
                failures=$((failures + 1))
                continue
            else
                how="through $emulator-static"
                # Debian's qemu-user-static describes its handlers for
                # binfmt-support; F opens the emulator now, so that it need
                # not be in the container.
                description=/usr/share/binfmts/$emulator
                magic=$(sed -n 's/^magic //p' "$description")
                mask=$(sed -n 's/^mask //p' "$description")
                offset=$(sed -n 's/^offset //p' "$description")
                echo ":$emulator:M:$offset:$magic:$mask:/usr/bin/$emulator-static:F" >"$work/binfmt_misc/register"
            fi
        fi
        user=$(jq -r '.process.user | "\(.uid):\(.gid)"' "$bundle/config.json")
        if [ "$user" != 65534:65534 ]; then
            echo "$platform: the image's config runs the program as $user, not 65534:65534"
            failures=$((failures + 1))
        fi

        # Podman picks the platform's image from the index, by its config's
        # digest, the image id; and runs it by that id, which no other
        # platform's image shares.
        expected=$(jq -r .config.digest "$work/layout/blobs/sha256/$(jq -r --arg preset "$preset" \
            '.manifests[] | select(.annotations["org.opencontainers.image.ref.name"] == $preset)
             | .digest | ltrimstr("sha256:")' "$work/layout/index.json")")
        # Podman 4.3 warns, falsely, that the linux/arm/v5 image it took is
        # not linux/arm/v5: it reads no variant from the image it has
        # stored. The image's id, checked here, says which it took.
        pulled=sha256:$(in_store podman pull --quiet --platform "$platform" "oci-archive:$archive" 2>"$work/errors")
        [ ! -s "$work/errors" ] || echo "$platform, podman pull --platform warned: $(cat "$work/errors")"
        if [ "$pulled" != "$expected" ]; then
            echo "$platform: podman pull --platform took the image $pulled, not the platform's $expected"
            failures=$((failures + 1))
        fi
        expect_line "$platform ($how), podman run" \
            in_store podman run --rm --quiet --cidfile "$work/$preset.cid" "${pulled#sha256:}"
        # runc names the container's cgroups after it: a name of the run's own.
        expect_line "$platform ($how), runc on a bundle" \
            runc --root "$work/runc" run --bundle "$bundle" "hello-$preset-${work##*.}"
    done
    left=$(in_store podman ps --all --quiet)
    if [ -n "$left" ]; then
        echo "containers left after podman run --rm: $left"
        failures=$((failures + 1))
    fi
    no_cgroups_left "$work"/*.cid || failures=$((failures + 1))
    exit $((failures > 0))
fi

skip_unless_tools "podman, runc, skopeo, umoci, jq, util-linux" podman runc skopeo umoci jq unshare
skip_unless_root "the test maps $ids uids into a user namespace of its own, which takes root"
skip_unless_own_binfmt_misc
skip_unless_cgroups "runc puts its containers in cgroups"
for row in "$@"; do
    read -r emulator _ <"$stage/${row%%=*}.emulator" || true
    if [ -n "${emulator:-}" ] && [ ! -x "/usr/bin/$emulator-static" ]; then
        skip "/usr/bin/$emulator-static is missing (Debian package qemu-user-static)"
    fi
done

work=$(mktemp -d "$build/image-emulated.XXXXXX")
machine_binfmt() {
    ls -A /proc/sys/fs/binfmt_misc 2>/dev/null || true
}
before=$(machine_binfmt)
namespace=
trap 'status=$?; [ -z "$namespace" ] || kill "$namespace" 2>/dev/null; in_store remove; rm -rf "$work"; exit $status' EXIT

# One bundle for each platform: umoci unpacks a tag of one image, and the
# archive's tag names the whole index.
for row in "$@"; do
    preset=${row%%=*} platform=${row#*=}
    IFS=/ read -r os architecture variant <<<"$platform"
    skopeo --tmpdir "$work" copy --quiet --override-os "$os" --override-arch "$architecture" \
        ${variant:+--override-variant "$variant"} "oci-archive:$archive" "oci:$work/layout:$preset"
    umoci unpack --image "$work/layout:$preset" "$work/$preset" >/dev/null
    # No terminal: the container writes to the test's files.
    jq '.process.terminal = false' "$work/$preset/config.json" >"$work/config.json"
    mv "$work/config.json" "$work/$preset/config.json"
done
make_device_nodes "$work"

# Standard input a node of the test's own, which a runtime may hand to the
# container's user.
HELLO_EMULATED_IN=user-namespace HELLO_EMULATED_WORK=$work \
    unshare --user --mount --propagation private -- bash "$0" "${arguments[@]}" <"$work/null" &
namespace=$!
until [ "$(readlink "/proc/$namespace/ns/user")" != "$(readlink /proc/self/ns/user)" ]; do sleep 0.01; done
echo "0 0 $ids" >"/proc/$namespace/uid_map"
echo "0 0 $ids" >"/proc/$namespace/gid_map"
status=0
wait "$namespace" || status=$?
namespace=
# conmon, the runtimes and whatever they left running.
end_what_is_left processes_naming "$work" "$(in_store state)" || status=1
device_nodes_are_roots || status=1
after=$(machine_binfmt)
if [ "$after" != "$before" ]; then
    echo "the machine's binfmt_misc held: ${before:-nothing}; now: $after"
    status=1
fi
exit "$status"
