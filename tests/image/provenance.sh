#!/usr/bin/env bash
# The image's provenance, as its users check it. in-toto-verify, against a
# layout that the test signs with a key of its own (image/provenance/
# layout.py), must pass the recorded archive alone, and refuse another
# archive, a changed byte of it, a file beside it, a changed byte of the
# link, a layout naming another builder's key and a layout checked with
# another key, each with its message. The DSSE envelope must verify with the
# build's key, its subjects being exactly the archive's index and platform
# manifests, and be refused for another key, a changed byte of its payload
# and another archive; written again from the same link and key it must be
# the same bytes.
# usage: provenance.sh ARCHIVE PROVENANCE PUBLIC_KEY LINK_DIR SIGNING_KEY PACKAGES SOURCE_DIR BUILD_DIR
# (PACKAGES: the Debian packages of the build's tools, as the image's build listed them)
set -euo pipefail
archive=$(realpath "$1") provenance=$(realpath "$2") public_key=$(realpath "$3") links=$(realpath "$4")
signing_key=$(realpath "$5") packages=$(realpath "$6") source_dir=$(realpath "$7") build=$(realpath "$8")
source "$(dirname "$0")/common.sh"
skip_unless_podman_as_root
skip_unless_tools "in-toto, jq" in-toto-verify in-toto-keygen jq
if ! /usr/bin/python3 -c 'import securesystemslib' 2>/dev/null; then
    echo "skipped: securesystemslib is missing (Debian package python3-securesystemslib)"
    exit 77
fi
work=$(mktemp -d "$build/image-provenance.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
python() {
    /usr/bin/python3 -B "$@"
}
# The byte at offset $2 of file $1, changed.
change_byte() {
    local byte
    byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
    printf "\\$(printf %03o $(((byte + 1) % 256)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# The test's own keys: the verifier's, which signs the layouts, and another.
in-toto-keygen -t ed25519 "$work/owner" >/dev/null
in-toto-keygen -t ed25519 "$work/other" >/dev/null
python "$source_dir/image/provenance/layout.py" "$public_key" "$work/owner" "$work/root.layout"
python "$source_dir/image/provenance/layout.py" "$work/other.pub" "$work/owner" "$work/other-builder.layout"

# Another archive: the image with a forged index that has lost its last
# platform, every digest in it right.
unpack_archive "$archive" "$work/forged"
jq -c 'del(.manifests[-1])' "$index" >"$work/index"
forged=$(sha256sum <"$work/index" | cut -d' ' -f1)
mv "$work/index" "$layout/blobs/sha256/$forged"
jq --arg digest "sha256:$forged" --argjson size "$(stat -c %s "$layout/blobs/sha256/$forged")" \
    '.manifests[0].digest = $digest | .manifests[0].size = $size' "$layout/index.json" >"$work/index.json"
mv "$work/index.json" "$layout/index.json"
(cd "$layout" && tar -cf "$work/another.tar" -- *)

# Each case: its name, how its folder differs from the recorded archive alone
# with the build's link, and what in-toto-verify must say (empty: it passes).
recorded() { :; }
another_archive() { cp "$work/another.tar" verified/hello-image.tar; }
# A byte of index.json, where tar still reads the archive.
changed_byte() {
    local block
    block=$(tar -tRf verified/hello-image.tar | sed -n 's|^block \([0-9]*\): index.json$|\1|p')
    change_byte verified/hello-image.tar $(((block + 1) * 512))
}
file_beside() { echo unexpected >verified/README; }
# A byte of the archive's sha256 as the link records it, inside its signed part.
changed_link() {
    local link
    link=$(echo links/build.*.link)
    change_byte "$link" $(($(grep -bo "$(sha256sum <verified/hello-image.tar | cut -d' ' -f1)" "$link" | cut -d: -f1) + 10))
}
other_builder() { layout_file=$work/other-builder.layout; }
other_layout_key() { layout_key=$work/other.pub; }
cases=(
    "recorded|"
    "another_archive|RuleVerificationError: 'DISALLOW \*' matched the following artifacts: \['hello-image.tar'\]"
    "changed_byte|RuleVerificationError: 'DISALLOW \*' matched the following artifacts: \['hello-image.tar'\]"
    "file_beside|RuleVerificationError: 'DISALLOW \*' matched the following artifacts: \['README'\]"
    "changed_link|ThresholdVerificationError: Step 'build' requires at least '1' links validly signed"
    "other_builder|LinkNotFoundError: Step 'build' requires '1' link metadata file\(s\), found '0'"
    "other_layout_key|SignatureVerificationError: No signature found for key"
)
for row in "${cases[@]}"; do
    name=${row%%|*} expected=${row#*|}
    folder=$work/case-$name
    mkdir -p "$folder/verified"
    cp -r "$links" "$folder/links"
    cp "$archive" "$folder/verified/hello-image.tar"
    layout_file=$work/root.layout layout_key=$work/owner.pub
    cd "$folder"
    "$name"
    cd "$work"
    status=0
    (cd "$folder/verified" && in-toto-verify -v -l "$layout_file" -k "$layout_key" -t ed25519 \
        --link-dir "$folder/links") >"$folder/said" 2>&1 || status=$?
    said=$(grep -E 'Error|passed all verification' "$folder/said" | head -1)
    echo "${name//_/ }: exit status $status: $said"
    if [ -z "$expected" ]; then
        [ "$status" = 0 ] && grep -q 'The software product passed all verification.' "$folder/said" ||
            fail "in-toto-verify refuses the recorded archive: $(cat "$folder/said")"
    elif [ "$status" != 1 ] || ! grep -Eq "$expected" "$folder/said"; then
        fail "${name//_/ }: in-toto-verify must exit 1 saying $expected: $(cat "$folder/said")"
    fi
done

# The DSSE envelope: signature, subjects, and the refusals.
verify() {
    python "$source_dir/image/provenance/verify.py" "$@"
}
verify "$provenance" "$public_key" "$archive" >"$work/said" 2>&1 || fail "the provenance is refused: $(cat "$work/said")"
tail -1 "$work/said"
[ "$(grep -c '^sha256:' "$work/said")" = "$(($(tar -xOf "$archive" index.json | jq -r '.manifests[0].digest' |
    sed 's|:|/|' | xargs -I{} tar -xOf "$archive" blobs/{} | jq '.manifests | length') + 1))" ] ||
    fail "the provenance's subjects are not the index and every platform manifest: $(cat "$work/said")"
jq '.payload |= (@base64d | sub("linux/amd64"; "linux/amd65") | @base64)' "$provenance" >"$work/changed.json"
for row in "another key|$provenance|$work/other.pub|$archive|no signature by key" \
           "a changed byte of its payload|$work/changed.json|$public_key|$archive|does not match the payload" \
           "another archive|$provenance|$public_key|$work/another.tar|its subjects are not the images of"; do
    IFS='|' read -r name envelope key checked expected <<<"$row"
    if verify "$envelope" "$key" "$checked" >"$work/said" 2>&1; then
        fail "the provenance passes with $name"
    elif ! grep -q "$expected" "$work/said"; then
        fail "$name: the provenance is refused, but not with '$expected': $(cat "$work/said")"
    else
        echo "$name: refused: $(cat "$work/said")"
    fi
done

python "$source_dir/image/provenance/write.py" "$(echo "$links"/build.*.link)" "$signing_key" "$archive" \
    "$packages" "$work/again.json" \
    $(jq -r '.payload | @base64d | fromjson | .predicate.buildDefinition.resolvedDependencies[]
             | select(.name == "source") | .digest.gitCommit' "$provenance")
cmp "$provenance" "$work/again.json" || fail "the provenance written again from the same link and key differs"
exit $((failures > 0))
