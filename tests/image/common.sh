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
