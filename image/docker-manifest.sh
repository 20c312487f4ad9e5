#!/usr/bin/env bash
# Adds to an OCI archive the manifest.json of the layout that `docker save`
# wrote before Docker 25, naming one platform's image with its tag, so that a
# Docker Engine that reads only that layout loads the archive too. The entry
# names the blobs the archive's own index names, by their paths in it; no
# digest changes, as manifest.json is outside every one.
# usage: docker-manifest.sh ARCHIVE TAG OS/ARCHITECTURE[/VARIANT]
set -euo pipefail
archive=$1 tag=$2 platform=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The archive's file named by digest $1.
blob() {
    tar -xOf "$archive" "blobs/${1/://}"
}
index=$(tar -xOf "$archive" index.json |
        jq -er '.manifests | if length == 1 then .[0].digest
                else error("index.json names \(length) images") end')
manifest=$(blob "$index" | jq -er --arg platform "$platform" '[.manifests[]
    | select([.platform.os, .platform.architecture, .platform.variant // empty] | join("/") == $platform)]
    | if length == 1 then .[0].digest else error("the index holds \(length) images for \($platform)") end')
blob "$manifest" | jq -c --arg tag "$tag" '[{
    Config: "blobs/\(.config.digest | sub(":"; "/"))",
    RepoTags: [$tag],
    Layers: [.layers[].digest | "blobs/\(sub(":"; "/"))"]}]' >"$work/manifest.json"
tar -C "$work" -rf "$archive" --owner=0 --group=0 --numeric-owner --mode=0644 --mtime=@0 manifest.json
