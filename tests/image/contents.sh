#!/usr/bin/env bash
# Reads the image archive as a registry or runtime would: its index must list
# exactly the platforms below, in order; each platform's manifest one layer, holding only
# /hello, 0755, root's, with the bytes of that platform's stripped build, which
# prints the line under that platform's emulator; each config the platform,
# the entry point, the user nobody by number, the labels, and no environment.
# usage: contents.sh ARCHIVE STAGE VERSION DESCRIPTION PRESET=OS/ARCHITECTURE[/VARIANT]...
set -euo pipefail
archive=$1 stage=$2 version=$3 description=$4
shift 4
source "$(dirname "$0")/common.sh"
skip_unless_podman_as_root
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

unpack_archive "$archive" "$work/layout"
for file in "$layout"/blobs/sha256/*; do
    [ "$(sha256sum <"$file" | cut -d' ' -f1)" = "$(basename "$file")" ] ||
        fail "blob $(basename "$file") does not hold what its name says"
done
jq -e '.mediaType == "application/vnd.oci.image.index.v1+json"' "$index" >/dev/null ||
    fail "the archive's image is not an OCI image index"

expected='linux/amd64 linux/arm64/v8 linux/arm/v7 linux/arm/v5 linux/386 linux/ppc64le linux/s390x linux/riscv64 linux/mips64le linux/mipsle linux/mips linux/mips64 linux/ppc64'
listed=$(jq -r '[.manifests[].platform | [.os, .architecture, .variant // empty] | join("/")] | join(" ")' "$index")
[ "$listed" = "$expected" ] || fail "the index lists: $listed
             expected: $expected"

for row in "$@"; do
    preset=${row%%=*} platform=${row#*=}
    manifest=$(jq -r --arg platform "$platform" '.manifests[]
        | select([.platform.os, .platform.architecture, .platform.variant // empty] | join("/") == $platform)
        | .digest' "$index")
    if [ -z "$manifest" ]; then
        fail "$platform: not in the index"
        continue
    fi
    manifest=$(blob "$manifest")
    config=$(blob "$(jq -r .config.digest "$manifest")")
    jq -e --arg platform "$platform" --arg version "$version" --arg description "$description" '
        ([.os, .architecture, .variant // empty] | join("/")) == $platform
        and .config.Entrypoint == ["/hello"] and .config.User == "65534:65534"
        and (.config | has("Env") | not)
        and (.config | has("Cmd") | not) and (has("history") | not)
        and .config.Labels == {
            "org.opencontainers.image.title": "hello",
            "org.opencontainers.image.description": $description,
            "org.opencontainers.image.version": $version,
            "org.opencontainers.image.licenses": "MIT"}' "$config" >/dev/null ||
        fail "$platform: config is not as built: $(cat "$config")"

    if ! jq -e '.layers | length == 1' "$manifest" >/dev/null; then
        fail "$platform: $(jq '.layers | length' "$manifest") layers instead of one"
        continue
    fi
    layer=$(blob "$(jq -r '.layers[0].digest' "$manifest")")
    [ "sha256:$(gzip -dc <"$layer" | sha256sum | cut -d' ' -f1)" = "$(jq -r '.rootfs.diff_ids[0]' "$config")" ] ||
        fail "$platform: the layer's content is not the one the config names"
    entries=$(tar -tvzf "$layer" --numeric-owner | awk '{print $1, $2, $NF}')
    [ "$entries" = "-rwxr-xr-x 0/0 hello" ] ||
        fail "$platform: the layer holds, instead of hello alone, 0755, owned by 0/0:
$entries"
    mkdir -p "$work/$preset"
    tar -C "$work/$preset" -xzf "$layer"
    cmp "$work/$preset/hello" "$stage/$preset/hello" ||
        fail "$platform: /hello is not the platform's stripped build"
    read -ra emulator <"$stage/$preset.emulator"
    status=0
    "${emulator[@]}" "$work/$preset/hello" >"$work/$preset.output" || status=$?
    [ "$status" = 0 ] && printf 'Hello, World!\n' | cmp -s - "$work/$preset.output" ||
        fail "$platform: /hello${emulator:+ under ${emulator[*]}} exited $status, printing: $(cat -A "$work/$preset.output")"
done
exit $((failures > 0))
