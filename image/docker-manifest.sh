#!/usr/bin/env bash
# Adds to an OCI image layout the manifest.json of the layout that
# `docker save` wrote before Docker 25, naming one platform's image with its
# tag, so that a Docker Engine that reads only that layout loads its archive
# too. The entry names the blobs the layout's own index names, by their paths
# in it; no digest changes, as manifest.json is outside every one.
# usage: docker-manifest.sh LAYOUT TAG OS/ARCHITECTURE[/VARIANT]
set -euo pipefail
layout=$1 tag=$2 platform=$3

# The layout's file that holds the blob of digest $1.
blob() {
    printf '%s/blobs/%s\n' "$layout" "${1/://}"
}
index=$(jq -er '.manifests | if length == 1 then .[0].digest
                else error("index.json names \(length) images") end' "$layout/index.json")
manifest=$(jq -er --arg platform "$platform" '[.manifests[]
    | select([.platform.os, .platform.architecture, .platform.variant // empty] | join("/") == $platform)]
    | if length == 1 then .[0].digest else error("the index holds \(length) images for \($platform)") end' \
    "$(blob "$index")")
jq -c --arg tag "$tag" '[{
    Config: "blobs/\(.config.digest | sub(":"; "/"))",
    RepoTags: [$tag],
    Layers: [.layers[].digest | "blobs/\(sub(":"; "/"))"]}]' "$(blob "$manifest")" >"$layout/manifest.json"
