#!/usr/bin/env bash
# Holds the image to its size budgets, which a scratch image of an 800-byte
# program meets with room to spare: each platform's compressed layer at most
# 1024 bytes, and on amd64 manifest, config and layer together at most 2048.
# Prints every platform's figures. Given a document, holds its table of them
# (docs/image.md's) to the archive instead: a row for each platform, with
# the figures this build has, and none for a platform the archive lacks.
# usage: sizes.sh ARCHIVE [DOCUMENT]
set -euo pipefail
archive=$1 document=${2:-}
source "$(dirname "$0")/common.sh"
skip_unless_podman_as_root
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unpack_archive "$archive" "$work/layout"

failures=0
platforms=()
printf '%-16s %8s %8s %8s %8s\n' platform manifest config layer total
# The size of blob $1 in $size, as the blob itself has it; the descriptor
# naming it must say the same, $2.
size_of() {
    size=$(stat -c %s "$(blob "$1")")
    if [ "$size" != "$2" ]; then
        echo "$platform: blob $1 is $size bytes, its descriptor says $2"
        failures=$((failures + 1))
    fi
}
while read -r platform manifest manifest_size; do
    size_of "$manifest" "$manifest_size"
    manifest_size=$size
    read -r config config_size layer layer_size < <(jq -r \
        '"\(.config.digest) \(.config.size) \(.layers[0].digest) \(.layers[0].size)"' "$(blob "$manifest")")
    size_of "$config" "$config_size"
    config_size=$size
    size_of "$layer" "$layer_size"
    layer_size=$size
    total=$((manifest_size + config_size + layer_size))
    printf '%-16s %8d %8d %8d %8d\n' "$platform" "$manifest_size" "$config_size" "$layer_size" "$total"
    if [ -n "$document" ]; then
        platforms+=("$platform")
        # | `linux/amd64` | amd64 | layer | manifest | config | total |
        documented=$(awk -F' *[|] *' -v platform="\`$platform\`" \
                         '$2 == platform { print $4, $5, $6, $7 }' "$document")
        if [ "$documented" != "$layer_size $manifest_size $config_size $total" ]; then
            echo "$document: $platform has '${documented:-no row}' for layer, manifest, config" \
                 "and total; the archive has $layer_size $manifest_size $config_size $total"
            failures=$((failures + 1))
        fi
        continue
    fi
    if [ "$layer_size" -gt 1024 ]; then
        echo "$platform: the layer is $layer_size bytes, over its budget of 1024"
        failures=$((failures + 1))
    fi
    if [ "$platform" = linux/amd64 ] && [ "$total" -gt 2048 ]; then
        echo "$platform: manifest, config and layer are $total bytes, over their budget of 2048"
        failures=$((failures + 1))
    fi
done < <(jq -r '.manifests[] | "\([.platform.os, .platform.architecture, .platform.variant // empty] | join("/")) \(.digest) \(.size)"' "$index")
if [ -n "$document" ]; then
    while read -r platform; do
        if ! printf '%s\n' "${platforms[@]}" | grep -qxF -- "$platform"; then
            echo "$document: a row for $platform, which the archive has no image for"
            failures=$((failures + 1))
        fi
    done < <(sed -n 's/^| `\(linux\/[^`]*\)` |.*/\1/p' "$document")
fi
exit $((failures > 0))
