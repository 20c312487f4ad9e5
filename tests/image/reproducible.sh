#!/usr/bin/env bash
# Builds the image a second time from a copy of the sources in another,
# longer folder, with its own store, later, under another umask and another
# SOURCE_DATE_EPOCH, and compares the two archives: the index, every
# manifest, config and layer must have the same digests, and the archives
# the same bytes. Each archive's entries must be in order of name, of time 0,
# root's, 0644 or 0755. The second build takes the first one's stripped
# programs: that the programs' bytes do not depend on the folder is
# tests/reproducible.sh's to show.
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
(umask 0077; SOURCE_DATE_EPOCH=981173106 cmake -DSOURCE_DIR="$other/sources" -DSTAGE_DIR="$other/stage" -DSTORE_DIR="$other/store" \
    -DOUTPUT="$other/hello-image.tar" -DVERSION="$version" -DDESCRIPTION="$description" -DBUILD_DIR="$other" \
    -P "$other/sources/image/assemble.cmake")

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
failures=0
diff "$work/first.digests" "$work/second.digests" || failures=$((failures + 1))

# Each archive's entries as a reader lists them: mode, owner, time, name.
for built in "$archive" "$other/hello-image.tar"; do
    entries=$(tar -tvf "$built" --numeric-owner --full-time | awk '{print $1, $2, $4, $5, $6}')
    odd=$(awk '!($1 ~ /^(-rw-r--r--|drwxr-xr-x)$/ && $2 == "0/0" && $3 == "1970-01-01" && $4 == "00:00:00")' <<<"$entries")
    if [ -n "$odd" ]; then
        echo "$built: entries not 0644 or 0755, root's, of time 0:"
        echo "$odd"
        failures=$((failures + 1))
    fi
    if ! awk '{print $5}' <<<"$entries" | LC_ALL=C sort -c; then
        echo "$built: entries not in order of name"
        failures=$((failures + 1))
    fi
done
echo "archive sha256: $(sha256sum <"$archive" | cut -d' ' -f1) (first), $(sha256sum <"$other/hello-image.tar" | cut -d' ' -f1) (second)"
cmp "$archive" "$other/hello-image.tar" || failures=$((failures + 1))
exit $((failures > 0))
