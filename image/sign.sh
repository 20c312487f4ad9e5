#!/usr/bin/env bash
# Signs the image that a registry holds with a maintainer's GPG key, the way
# podman, skopeo and CRI-O check it (image/policy.json): one signature for
# every platform's manifest and one for the index, written into the folder
# given, to be published where image/registries.d/hello.yaml says. skopeo
# copies the image onto itself, which leaves every digest as it was; the
# index's digest, printed last, is what users pull by.
# usage: sign.sh FINGERPRINT REGISTRY/REPOSITORY:TAG SIGNATURES [SKOPEO_COPY_OPTION...]
# (--src-tls-verify=false --dest-tls-verify=false for a registry over plain HTTP)
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 FINGERPRINT REGISTRY/REPOSITORY:TAG SIGNATURES [SKOPEO_COPY_OPTION...]" >&2
    exit 2
fi
fingerprint=$1 image=$2 signatures=$3
shift 3
repository=${image%:*}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$signatures"
signatures=$(realpath "$signatures")

# skopeo writes signatures where a registries.d entry names a staging
# folder: one of the signing's own, for this repository alone.
mkdir "$work/registries.d"
cat >"$work/registries.d/hello.yaml" <<END
docker:
  $repository:
    lookaside-staging: file://$signatures
END
inspect_options=()
for option in "$@"; do
    case $option in --src-tls-verify=*) inspect_options+=("--tls-verify=${option#*=}") ;; esac
done
served() {
    skopeo inspect --raw "${inspect_options[@]}" "docker://$image"
}
before=$(served | sha256sum | cut -d' ' -f1)
skopeo --registries.d "$work/registries.d" copy --quiet --all --sign-by "$fingerprint" "$@" \
    "docker://$image" "docker://$image"
after=$(served | sha256sum | cut -d' ' -f1)
if [ "$after" != "$before" ]; then
    echo "sign.sh: the registry served $image as sha256:$before, and after signing as sha256:$after" >&2
    exit 1
fi
# The index and each manifest it names, each with its signature.
for digest in "sha256:$after" $(served | jq -r '.manifests[].digest'); do
    signature=$signatures/${repository#*/}@${digest/:/=}/signature-1
    if [ ! -s "$signature" ]; then
        echo "sign.sh: no signature of $digest in $signatures" >&2
        exit 1
    fi
done
echo "$repository@sha256:$after"
