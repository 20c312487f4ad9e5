# Shared by the image tests: where the image cannot be built or run here,
# skip and say why; the archive's parts by digest; a container's run checked.

source "$(dirname "${BASH_SOURCE[0]}")/../environment.sh"

skip_unless_podman_as_root() {
    skip_unless_root "the image's tests run podman as root"
    skip_unless_tools "podman, buildah, jq" podman buildah jq
    skip_unless_namespaces "podman's store unpacks the image's layers in a mount namespace of its own" --mount
}

# Unpacks the OCI archive $1 into the folder $2, and names the image index
# that its index.json points to in $index.
unpack_archive() {
    mkdir -p "$2"
    tar -C "$2" -xf "$1"
    layout=$2
    index=$(blob "$(jq -er '.manifests | if length == 1 then .[0].digest
                           else error("index.json names \(length) images") end' "$layout/index.json")")
}

# The file in the unpacked archive that holds the blob of digest $1.
blob() {
    printf '%s/blobs/%s\n' "$layout" "${1/://}"
}

# Says what failed, and counts it in $failures.
fail() {
    echo "$*"
    failures=$((failures + 1))
}

# Runs a container command, with its output and errors kept in the folder
# $results; checks that it printed exactly the line and nothing on standard
# error, and exited 0. Counts failures.
expect_line() {
    local name=$1 status=0 start
    shift
    start=$(date +%s%N)
    "$@" >"$results/output" 2>"$results/errors" || status=$?
    echo "$name: exit status $status in $((($(date +%s%N) - start) / 1000000)) ms"
    if [ "$status" != 0 ] || ! printf 'Hello, World!\n' | cmp -s - "$results/output" || [ -s "$results/errors" ]; then
        echo "output:"
        cat -A "$results/output"
        echo "errors:"
        cat "$results/errors"
        failures=$((failures + 1))
    fi
}

# Writes into the folder $2 the OCI layout of the archive $1 with its index
# forged, as a registry or whoever stands between it and its users might
# serve it: the linux/amd64 entry names the linux/s390x manifest, which is
# the image's own, signed and trusted. Prints the forged index's digest.
forge_index() {
    local s390x forged
    unpack_archive "$1" "$2"
    s390x=$(jq -er '.manifests[] | select(.platform.architecture == "s390x") | .digest' "$index")
    jq -c --arg digest "$s390x" --argjson size "$(stat -c %s "$(blob "$s390x")")" '.manifests |= map(
        if .platform.architecture == "amd64" then .digest = $digest | .size = $size else . end)' \
        "$index" >"$layout/forged"
    forged=sha256:$(sha256sum <"$layout/forged" | cut -d' ' -f1)
    mv "$layout/forged" "$(blob "$forged")"
    jq --arg digest "$forged" --argjson size "$(stat -c %s "$(blob "$forged")")" \
        '.manifests[0].digest = $digest | .manifests[0].size = $size' "$layout/index.json" >"$layout/forged"
    mv "$layout/forged" "$layout/index.json"
    echo "$forged"
}

# The digest of platform $2's manifest (OS/ARCHITECTURE[/VARIANT]) in the
# index of the archive $1; and the digest of that image's config.
manifest_of() {
    local index
    index=$(tar -xOf "$1" index.json | jq -er '.manifests[0].digest')
    tar -xOf "$1" "blobs/${index/://}" | jq -er --arg platform "$2" '.manifests[]
        | select([.platform.os, .platform.architecture, .platform.variant // empty] | join("/") == $platform)
        | .digest'
}
config_of() {
    tar -xOf "$1" "blobs/$(manifest_of "$1" "$2" | tr : /)" | jq -er .config.digest
}

# Checks that a pull that ended with exit status $1 was refused, with the
# words $2 in its errors, the file $3; words that may differ are given as
# "these or those". Counts failures.
expect_refusal() {
    local status=$1 words=$2 errors=$3 said=
    while [ -n "$words" ]; do
        grep -qF -- "${words%% or *}" "$errors" && said=yes
        [ "$words" = "${words#* or }" ] && break
        words=${words#* or }
    done
    if [ "$status" = 0 ]; then
        echo "  taken: it should have been refused, with: $2"
    elif [ -z "$said" ]; then
        echo "  refused, but not with \"$2\": $(cat "$errors")"
    else
        echo "  refused: $(cat "$errors")"
        return
    fi
    failures=$((failures + 1))
}
