# Shared by the image tests: where the image cannot be built or run here,
# skip and say why; the archive's parts by digest.

skip_unless_podman_as_root() {
    local tool
    if [ "$(id -u)" -ne 0 ]; then
        echo "skipped: the image's tests run podman as root, and this run is not root"
        exit 77
    fi
    for tool in podman buildah jq; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is missing (Debian packages podman, buildah, jq)"
            exit 77
        fi
    done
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
