#!/usr/bin/env bash
# Runs podman or buildah on a private image store in the folder given first,
# with this project's container settings, so that neither the build nor a test
# ever touches the machine's own images or networks; or removes that store.
# usage: store.sh FOLDER podman|buildah ARGUMENT...
#        store.sh FOLDER remove
#        store.sh FOLDER state   (names the folder of its run-time state)
set -euo pipefail
store=$1 tool=$2
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Podman refuses a run root of more than 50 characters (it holds the
# containers' sockets), so the store's run-time state lives in a short folder
# of its own, named after the store and its user.
state=/tmp/hello-store-$(id -u)-$(realpath -m "$store" | sha256sum | head -c 16)
if [ "$tool" = remove ]; then
    if [ "$(id -u)" -ne 0 ]; then
        # Rootless, podman keeps its user namespace open in a pause process,
        # whose id it writes in its --tmpdir.
        if [ -f "$state/libpod/pause.pid" ]; then
            kill "$(cat "$state/libpod/pause.pid")" 2>/dev/null || true
        fi
        # The layers' folders are the user's, but read-only (0555).
        if [ -e "$store" ]; then
            chmod -R u+rwX "$store"
        fi
    fi
    rm -rf "$store" "$state"
    exit
fi
if [ "$tool" = state ]; then
    echo "$state"
    exit
fi
mkdir -p "$store/images" "$store/tmp" "$store/network" "$state/run" "$state/libpod"
export CONTAINERS_CONF="$here/containers.conf"
# A storage.conf must name its folders, so each store writes its own, in
# place of the machine's: vfs needs neither overlay mounts nor fuse, and
# copying layers of a few kilobytes costs nothing.
cat >"$store/storage.conf" <<END
[storage]
driver = "vfs"
graphroot = "$store/images"
runroot = "$state/run"
END
export CONTAINERS_STORAGE_CONF="$store/storage.conf"
export CONTAINERS_REGISTRIES_CONF="$here/registries.conf"
export TMPDIR="$store/tmp"
case $tool in
podman)
    # The runtime keeps its containers' state in its own root, /run/runc,
    # /run/crun, /run/runsc: podman's clean-up after a container calls it
    # with no other, and could not delete a container kept elsewhere, whose
    # cgroups would stay on the machine. So whatever runs containers here
    # gives podman a /run of its own (tests/image/run.sh).
    exec podman --storage-driver vfs --root "$store/images" --runroot "$state/run" \
        --tmpdir "$state/libpod" --network-config-dir "$store/network" "$@" ;;
buildah)
    exec buildah --storage-driver vfs --root "$store/images" --runroot "$state/run" "$@" ;;
*)
    echo "store.sh: unknown tool $tool" >&2
    exit 2 ;;
esac
