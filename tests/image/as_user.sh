#!/usr/bin/env bash
# The image's build in a user's tree, as that user and with sudo, as the
# README has a newcomer do: as the user it builds the same archive, byte for
# byte, rootless where podman can run so, and stops at once naming the sudo
# command where it cannot; as root it builds the same archive again and
# gives back every file it writes. Either way the user can
# configure again, and remove the whole tree, and no process is left.
# usage: as_user.sh ARCHIVE SOURCE_DIR
set -euo pipefail
archive=$1 source_dir=$2
source "$(dirname "$0")/common.sh"
skip_unless_podman_as_root
skip_unless_tools util-linux setpriv
source "$(dirname "$0")/../reachable_folder.sh"
make_reachable_folder user-tree 0755
work=$reachable
trap 'rm -rf "$work"' EXIT
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$work" --one-top-level=src -xf -
mkdir "$work/home"
chown -R 65534:65534 "$work/src" "$work/home"
cd "$work/src"
as_user() {
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" "$@"
}
configure() {
    as_user cmake --preset gcc --fresh -DHELLO_TESTS=OFF -DHELLO_BENCH=OFF >"$work/log" 2>&1 ||
        { echo "configuring as the user failed:"; cat "$work/log"; exit 1; }
}
digest() {
    skopeo inspect --raw "oci-archive:$1" | sha256sum
}
failures=0
# The tree is still wholly the user's, and no process runs in it.
check_left() {
    local foreign process
    foreign=$(find "$work/src" "$work/home" ! -user 65534 -print -quit)
    if [ -n "$foreign" ]; then
        echo "$1: left files that are not the user's, $foreign among them"
        failures=$((failures + 1))
    fi
    for process in /proc/[0-9]*; do
        if [ "${process#/proc/}" != $$ ] && [[ "$(readlink "$process/cwd" 2>/dev/null)" == "$work"* ]]; then
            echo "$1: left process ${process#/proc/} running: $(tr '\0' ' ' <"$process/cmdline")"
            failures=$((failures + 1))
        fi
    done
}
same_image() {
    if [ "$(digest build/gcc/hello-image.tar)" != "$(digest "$archive")" ]; then
        echo "$1: the image differs from the one this build made"
        failures=$((failures + 1))
    elif ! cmp -s build/gcc/hello-image.tar "$archive"; then
        echo "$1: the same image, but the archive's bytes differ from this build's"
        failures=$((failures + 1))
    fi
}

configure
if as_user cmake --build build/gcc --target image >"$work/log" 2>&1; then
    same_image "rootless"
    check_left "rootless"
    if ! as_user rm -rf build; then
        echo "rootless: the user cannot remove the build folder"
        failures=$((failures + 1))
    fi
elif grep -q "podman cannot build the image without root here" "$work/log"; then
    if ! grep -qF "sudo cmake --build build/gcc --target image" "$work/log"; then
        echo "refused as a user without naming the sudo command:"; cat "$work/log"
        failures=$((failures + 1))
    fi
    if [ -d build/gcc/image/programs ]; then
        echo "refused as a user only after building the platforms' programs"
        failures=$((failures + 1))
    fi
else
    echo "the image's build as a user failed:"; cat "$work/log"
    failures=$((failures + 1))
fi

configure
if ! cmake --build build/gcc --target image >"$work/log" 2>&1; then
    echo "the image's build as root in the user's tree failed:"; cat "$work/log"; exit 1
fi
same_image "with sudo"
check_left "with sudo"
configure
exit $((failures > 0))
