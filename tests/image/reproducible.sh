#!/usr/bin/env bash
# Builds the image a second time from a copy of the sources in another,
# longer folder, with its own store, and compares the two archives: the
# index, every manifest, config and layer must have the same digests. The
# second build takes the first one's stripped programs: that the programs'
# bytes do not depend on the folder is tests/reproducible.sh's to show.
# usage: reproducible.sh SOURCE_DIR BUILD_DIR STAGE ARCHIVE VERSION DESCRIPTION
set -euo pipefail
source_dir=$1 build=$2 stage=$3 archive=$4 version=$5 description=$6
source "$(dirname "$0")/common.sh"
skip_unless_podman_as_root
work=$(mktemp -d "$build/image-reproducible.XXXXXX")
other=$work/another/much/longer/folder
trap 'bash "$other/sources/image/store.sh" "$other/store" remove; rm -rf "$work"' EXIT

mkdir -p "$other/sources"
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$other/sources" -xf -
# Other times and modes than the first build's: neither may reach the image.
cp -r "$stage" "$other/stage"
find "$other/stage" -name hello -exec chmod 0700 {} + -exec touch -d 2001-02-03T04:05:06Z {} +
cmake -DSOURCE_DIR="$other/sources" -DSTAGE_DIR="$other/stage" -DSTORE_DIR="$other/store" \
    -DOUTPUT="$other/hello-image.tar" -DVERSION="$version" -DDESCRIPTION="$description" -DBUILD_DIR="$other" \
    -P "$other/sources/image/assemble.cmake"

# The digest of the index, then of every blob, in the order the index names them.
digests() {
    unpack_archive "$1" "$2"
    echo "index sha256:$(basename "$index")"
    jq -r '.manifests[] | "\(.platform.architecture)\(.platform.variant // "") \(.digest)"' "$index" |
    while read -r platform manifest; do
        echo "$platform manifest $manifest"
        jq -r --arg platform "$platform" '"\($platform) config \(.config.digest)",
                                          (.layers[] | "\($platform) layer \(.digest)")' "$(blob "$manifest")"
    done
}
digests "$archive" "$work/first" >"$work/first.digests"
digests "$other/hello-image.tar" "$work/second" >"$work/second.digests"
cat "$work/first.digests"
diff "$work/first.digests" "$work/second.digests"
