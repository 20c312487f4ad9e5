#!/usr/bin/env bash
# Checks the image's GPG signatures as its users do: the image pushed to a
# registry of the test's own, image/sign.sh signs it with a key the test
# makes, and podman pulls it under image/policy.json and
# image/registries.d/hello.yaml, made out for that registry, with the
# signatures in a lookaside folder. Every platform must be accepted, by the
# index's digest, as its own image; and the pull refused, with the words
# given, for an image unsigned, a changed signature byte, another key's
# signature, a signature for another repository, a platform's signature
# missing or another platform's in its place; skopeo copies the signed image
# under the same policy and refuses the unsigned. containers/image (Debian 12's
# 5.23) never checks the index's own signature: a pull by tag takes a forged
# index under the tag, and a pull by the published index digest does not,
# which is why users are told to pull by it.
# usage: signatures.sh ARCHIVE SOURCE_DIR BUILD_DIR VERSION PRESET=OS/ARCHITECTURE[/VARIANT]...
set -euo pipefail
archive=$1 source_dir=$2 build=$3 version=$4
platforms=("${@:5}")
platforms=("${platforms[@]#*=}")
source "$(dirname "$0")/engine.sh"
needs=(podman=podman skopeo=skopeo docker-registry=docker-registry jq=jq gpg=gpg gpgconf=gpgconf
       gpg-agent=gpg-agent)
in_own_namespaces "$build/image-signatures" "$@"

# Podman's locks, in /dev/shm, are the test's own too.
mount -n -t tmpfs hello-shm /dev/shm
# gpg-agent's sockets go in /run/user/UID where it exists, here the test's
# own /run: a path under a deep build folder may be too long for one.
mkdir -p -m 0700 "/run/user/$(id -u)"
mkdir -p "$state/registry" "$state/tmp" "$state/home" "$state/gnupg"
chmod 0700 "$state/gnupg"
export TMPDIR=$state/tmp GNUPGHOME=$state/gnupg
in_store() {
    bash "$source_dir/image/store.sh" "$state/store" "$@"
}
stop() {
    local status=$?
    set +e
    gpgconf --kill all
    kill "${registry_pid:-}" && wait "$registry_pid"
    in_store remove
    exit "$status"
}
trap stop EXIT
registry=127.0.0.1:$(free_port 5000)
start_registry
wait_for listening "${registry##*:}" || { cat "$state/registry.log"; exit 1; }
image=$registry/hello
failures=0

# The maintainer's key, and another one.
for name in maintainer other; do
    gpg --batch --quiet --passphrase '' --quick-gen-key "hello $name <$name@hello.invalid>" ed25519 sign never
done
mapfile -t keys < <(gpg --list-keys --with-colons 2>/dev/null | awk -F: '/^fpr:/ {print $10}')
gpg --export "${keys[0]}" >"$state/maintainer.gpg"

skopeo copy --quiet --all --dest-tls-verify=false \
    "oci-archive:$archive" "docker://$image:$version"
index=$(tar -xOf "$archive" index.json | jq -er '.manifests[0].digest')
sign() {
    bash "$source_dir/image/sign.sh" "$@" --src-tls-verify=false --dest-tls-verify=false
}
published=$(sign "${keys[0]}" "$image:$version" "$state/signatures/signed")
echo "image/sign.sh: $published, $(find "$state/signatures/signed" -name 'signature-*' | wc -l) signatures"
[ "$published" = "$image@$index" ] || fail "image/sign.sh published $published, not $image@$index"
sign "${keys[1]}" "$image:$version" "$state/signatures/other-key" >/dev/null
# Signed as another repository's, then served as this one's.
skopeo copy --quiet --all --src-tls-verify=false --dest-tls-verify=false \
    "docker://$image:$version" "docker://$registry/elsewhere/hello:$version"
sign "${keys[0]}" "$registry/elsewhere/hello:$version" "$state/elsewhere" >/dev/null
mv "$state/elsewhere/elsewhere" "$state/signatures/elsewhere"
mkdir "$state/signatures/none"
gpgconf --kill all

# The user's settings, made out for this registry, the key and the folder.
sed -e "s|REGISTRY/hello|$image|" -e "s|/etc/pki/containers/hello.gpg|$state/maintainer.gpg|" \
    "$source_dir/image/policy.json" >"$state/policy.json"
# containers/image reads ~/.config/containers/registries.d, where there is
# one, in place of /etc/containers/registries.d: the pulls' HOME is the
# test's.
mkdir -p "$state/home/.config/containers/registries.d"
sed -e "s|REGISTRY/hello|$image|" -e "s|https://SIGNATURES|file://$state/lookaside|" \
    "$source_dir/image/registries.d/hello.yaml" >"$state/home/.config/containers/registries.d/hello.yaml"

# The signature of platform $1's manifest, or of the index, in the lookaside.
signature_of() {
    local digest=$index
    [ "$1" = index ] || digest=$(manifest_of "$archive" "$1")
    echo "$state/lookaside/hello@${digest/:/=}/signature-1"
}
# Fills the lookaside with the signatures of set $1, then changes them: a
# byte of platform $3's signature (change), its signature removed (remove),
# or replaced by platform $4's (replace).
lookaside() {
    local set=$1 how=${2:-} signature offset byte
    rm -rf "$state/lookaside"
    cp -r "$state/signatures/$set" "$state/lookaside"
    [ -n "$how" ] || return 0
    signature=$(signature_of "$3")
    case $how in
    change)
        offset=$(($(stat -c %s "$signature") / 2))
        byte=$(od -An -tu1 -j "$offset" -N 1 "$signature")
        # shellcheck disable=SC2059 # the format is the byte, in octal
        printf "\\$(printf %o $((byte ^ 1)))" | dd of="$signature" bs=1 seek="$offset" conv=notrunc status=none ;;
    remove) rm "$signature" ;;
    replace) cp "$(signature_of "$4")" "$signature" ;;
    esac
}
# Pulls platform $1 of reference $2 into a store emptied first, and checks
# that podman took platform $3's image, or refused with the words $3.
pull() {
    local platform=$1 reference=$2 outcome=$3 status=0 pulled
    in_store podman rmi --all --force >/dev/null
    HOME=$state/home timeout 120 bash "$source_dir/image/store.sh" "$state/store" podman pull --quiet \
        --signature-policy "$state/policy.json" --tls-verify=false --platform "$platform" "$reference" \
        >"$state/pulled" 2>"$state/errors" || status=$?
    pulled=sha256:$(cat "$state/pulled")
    case $outcome in
    refused:*) expect_refusal "$status" "${outcome#refused: }" "$state/errors" ;;
    *)
        if [ "$status" != 0 ]; then
            fail "  refused, with exit status $status: $(cat "$state/errors")"
        elif [ "$pulled" != "$(config_of "$archive" "$outcome")" ]; then
            fail "  accepted, as $pulled: not $outcome's image, $(config_of "$archive" "$outcome")"
        else
            echo "  accepted, as $outcome's image $pulled"
            [ ! -s "$state/errors" ] || echo "  podman warned: $(cat "$state/errors")"
        fi ;;
    esac
}

lookaside signed ""
for platform in "${platforms[@]}"; do
    echo "$platform, by the index digest, signed:"
    pull "$platform" "$image@$index" "$platform"
done
# skopeo reads the same policy and signatures: it copies the signed image,
# and refuses the unsigned one.
for set in signed none; do
    echo "skopeo copy, $set:"
    lookaside "$set"
    status=0
    HOME=$state/home skopeo --policy "$state/policy.json" copy --quiet --remove-signatures --src-tls-verify=false \
        "docker://$image@$index" "oci:$state/copied-$set" 2>"$state/errors" || status=$?
    if [ "$set" = none ]; then
        expect_refusal "$status" "A signature was required, but no signature exists" "$state/errors"
    elif [ "$status" != 0 ]; then
        fail "  refused, with exit status $status: $(cat "$state/errors")"
    else
        echo "  copied"
    fi
done

# name | signatures | how they are changed | pulled by | outcome for linux/amd64
cases=(
    "by tag|signed||$image:$version|linux/amd64"
    "unsigned|none||$image@$index|refused: A signature was required, but no signature exists"
    # The signature is compressed: a changed byte leaves no signature to
    # read, one that does not verify, or no OpenPGP data at all (gpgme's
    # "No data"), as the bytes around it fall.
    "a changed signature byte|signed|change linux/amd64|$image@$index
     |refused: Unexpected GPG signature count 0 or Invalid GPG signature or Source image rejected: No data"
    "another key|other-key||$image@$index|refused: Invalid GPG signature"
    "another repository|elsewhere||$image@$index
     |refused: Signature for identity $registry/elsewhere/hello:$version is not accepted"
    "the platform's signature missing|signed|remove linux/amd64|$image@$index
     |refused: A signature was required, but no signature exists"
    "another platform's signature|signed|replace linux/amd64 linux/s390x|$image@$index
     |refused: Signature for digest $(manifest_of "$archive" linux/s390x) does not match"
    # Known and documented: the index's signature is never read.
    "the index's signature missing|signed|remove index|$image:$version|linux/amd64"
)
run_cases() {
    local case name set how reference outcome
    for case in "$@"; do
        IFS='|' read -r name set how reference outcome <<<"${case//$'\n'/}"
        reference=${reference%% *}
        echo "linux/amd64, $name:"
        # shellcheck disable=SC2086 # how: the change and its platforms
        lookaside "$set" $how
        pull linux/amd64 "$reference" "$outcome"
    done
}
run_cases "${cases[@]}"

# A forged index under the tag, whose linux/amd64 entry names the signed
# linux/s390x manifest: taken by tag, though no signature names it; the
# index digest still names the signed index.
forged=$(forge_index "$archive" "$state/forged")
skopeo copy --quiet --all --dest-tls-verify=false "oci:$state/forged" "docker://$image:$version"
served=sha256:$(skopeo inspect --raw --tls-verify=false "docker://$image:$version" | sha256sum | cut -d' ' -f1)
echo "the registry serves $image:$version as the forged index $served"
[ "$served" = "$forged" ] || fail "the registry serves $served under the tag, not the forged $forged"
cases=(
    "a forged index, by tag|signed||$image:$version|linux/s390x"
    "a forged index, by the index digest|signed||$image@$index|linux/amd64"
)
run_cases "${cases[@]}"
exit $((failures > 0))
