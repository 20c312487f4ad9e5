#!/usr/bin/env bash
# The image's bill of materials: valid CycloneDX by the CycloneDX library's
# own validator, which must refuse each broken copy below; its index, every
# platform's manifest and the sha256 of each file of its layer those of the
# archive itself; the source commit that of the checkout; each Debian
# package's version the one installed; and the same bytes when written again
# from the same archive, elsewhere, in another time zone.
# usage: sbom.sh ARCHIVE SBOM SOURCE_DIR ATTEST_DIR
set -euo pipefail
archive=$(realpath "$1") sbom=$(realpath -m "$2") source_dir=$(realpath "$3") attest=$(realpath "$4")
source "$(dirname "$0")/common.sh"
skip_unless_podman_as_root
skip_unless_tools "nodejs, jq" node jq
if [ ! -f "$sbom" ] && [ -f "$attest/sbom/unavailable" ]; then
    refused "the SBOM is written with the CycloneDX library from the npm registry, which this environment" \
            "cannot reach ($(cat "$attest/sbom/unavailable"))"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
node_in_build() {
    LC_ALL=C.UTF-8 NODE_PATH="$attest/sbom/node_modules" node "$@"
}

node_in_build "$source_dir/image/sbom/validate.js" "$sbom" || fail "the build's SBOM is refused"
echo "$(jq -r '"\(.bomFormat) \(.specVersion), \(.serialNumber)"' "$sbom"), $(wc -c <"$sbom") bytes"

# Broken copies, each as jq makes it from the SBOM, that the validator must refuse.
broken=(
    '.bomFormat = "SPDX"'
    '.version = 0'
    '.serialNumber = "urn:uuid:not-a-uuid"'
    '.components[0].hashes[0].content = "not hex"'
    '.components[0].type = "program"'
    '.metadata.component.licenses[0].license.id = "MIT-or-so"'
    '.components[0].unknown = true'
    'del(.components[0].name)'
)
for change in "${broken[@]}"; do
    jq "$change" "$sbom" >"$work/broken.json"
    if node_in_build "$source_dir/image/sbom/validate.js" "$work/broken.json" >"$work/validated" 2>&1; then
        fail "the validator takes a copy made by: $change"
    else
        echo "refused, as it must be: $change: $(grep -m1 -o '"message": "[^"]*"' "$work/validated" || head -1 "$work/validated")"
    fi
done

# What the archive holds, by digest, against what the SBOM says of it.
unpack_archive "$archive" "$work/layout"
[ "$(jq -r '.metadata.component.hashes[] | select(.alg == "SHA-256") | .content' "$sbom")" = "$(basename "$index")" ] ||
    fail "the SBOM's index is not the archive's, $(basename "$index")"
listed=$(jq -r '[.manifests[].platform | [.os, .architecture, .variant // empty] | join("/")] | sort | join(" ")' "$index")
described=$(jq -r '[.components[]["bom-ref"]] | sort | join(" ")' "$sbom")
[ "$listed" = "$described" ] || fail "the SBOM describes $described, the index lists $listed"
jq -r '.manifests[] | "\([.platform.os, .platform.architecture, .platform.variant // empty] | join("/")) \(.digest)"' "$index" |
while read -r platform manifest; do
    component=$(jq -c --arg platform "$platform" '.components[] | select(.["bom-ref"] == $platform)' "$sbom")
    [ "$(jq -r '.hashes[0].content' <<<"$component")" = "${manifest#sha256:}" ] ||
        echo "$platform: the SBOM's manifest is not $manifest" >>"$work/mismatches"
    rm -rf "$work/files" && mkdir "$work/files"
    jq -r '.layers[].digest' "$(blob "$manifest")" | while read -r layer; do
        tar -C "$work/files" -xzf "$(blob "$layer")"
    done
    actual=$(cd "$work/files" && find . -type f -printf '/%P\n' | sort | while read -r file; do
        echo "$file $(sha256sum <"$work/files$file" | cut -d' ' -f1)"
    done)
    said=$(jq -r '.components[] | "\(.name) \(.hashes[0].content)"' <<<"$component" | sort)
    [ "$actual" = "$said" ] || echo "$platform: the layer holds
$actual
             the SBOM says
$said" >>"$work/mismatches"
done
if [ -s "$work/mismatches" ]; then
    fail "$(cat "$work/mismatches")"
fi
echo "the index, $(jq '.components | length' "$sbom") platform manifests and their files: as in the archive"

commit=$(jq -r '.metadata.component.properties[]? | select(.name == "org.opencontainers.image.revision") | .value' "$sbom")
if [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$(realpath "$source_dir")" ]; then
    [ "$commit" = "$(git -C "$source_dir" rev-parse HEAD)" ] || fail "the SBOM's source commit is '$commit'"
else
    [ -z "$commit" ] || fail "sources that are no checkout, but the SBOM names commit $commit"
fi

# Every tool's package at its installed version; and the kinds of tool there must be.
jq -r '.metadata.tools.components[] | select(.purl | startswith("pkg:deb/")) | "\(.name) \(.version)"' "$sbom" |
while read -r package version; do
    installed=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || true)
    [ "$installed" = "$version" ] || echo "$package $version, installed: ${installed:-none}"
done >"$work/versions"
[ ! -s "$work/versions" ] || fail "the SBOM's packages are not those installed:
$(cat "$work/versions")"
for pattern in '^g\+\+-[0-9]+$' '^g\+\+-[0-9]+-s390x-linux-gnu$' '^binutils-x86-64-linux-gnu$' '^cmake$' '^podman$' '^buildah$'; do
    jq -e --arg pattern "$pattern" 'any(.metadata.tools.components[]; .name | test($pattern))' "$sbom" >/dev/null ||
        fail "no tool in the SBOM is a package named like $pattern"
done

# The same archive and packages give the same bytes, whatever the folder and time zone.
(cd "$work" && TZ=Pacific/Kiritimati node_in_build "$source_dir/image/sbom/write.js" "$archive" "$attest/packages" "$work/again.json" ${commit:+"$commit"})
cmp "$sbom" "$work/again.json" || fail "the SBOM written again differs: $(diff "$sbom" "$work/again.json" | head -20)"
exit $((failures > 0))
