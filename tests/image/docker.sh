#!/usr/bin/env bash
# Runs the image where most people run containers, on a Docker Engine and a
# registry of the test's own: docker load takes the archive and its image
# runs; skopeo copy --all pushes the archive to the registry, which serves the
# index with the archive's digest; docker pull, by tag and by digest, picks
# this machine's platform, whose config runs the program as 65534:65534; the
# pulled image runs plain, with arguments and locked down; and the engine's
# containerd imports every platform from the archive and runs it too. Each run
# must print exactly the line, nothing on standard error, and exit 0.
# usage: docker.sh ARCHIVE SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
archive=$1 source_dir=$2 build=$3 version=$4
source "$(dirname "$0")/engine.sh"
in_own_namespaces "$build/image-docker" "$@"
start_engine
failures=0

index=$(tar -xOf "$archive" index.json | jq -er '.manifests[0].digest')
# The config digest of the archive's image for platform $1, os/architecture.
config_of() {
    tar -xOf "$archive" "blobs/${index/://}" | jq -r --arg platform "$1" '.manifests[]
        | select([.platform.os, .platform.architecture] | join("/") == $platform) | .digest' |
    while read -r manifest; do tar -xOf "$archive" "blobs/${manifest/://}" | jq -r .config.digest; done
}
# What the engine says of image $1, to compare with what platform $2's image
# must be.
expect_image() {
    local described expected
    described=$(docker image inspect --format '{{.Id}} {{.Os}}/{{.Architecture}} {{.Config.User}}' "$1")
    expected="$(config_of "$2") $2 65534:65534"
    echo "$1: $described"
    [ "$described" = "$expected" ] || fail "$1 is $described, not $expected"
}

loaded=$(docker load --input "$archive")
echo "docker load: $loaded"
[ "$loaded" = "Loaded image: localhost/hello:$version" ] ||
    fail "docker load printed, instead of loading localhost/hello:$version: $loaded"
# The image that manifest.json names: an engine before 25 reads nothing else.
expect_image "localhost/hello:$version" linux/amd64
expect_line "loaded, run" docker run --rm --pull never "localhost/hello:$version"

skopeo copy --quiet --all --dest-tls-verify=false "oci-archive:$archive" "docker://$registry/hello:$version"
served=sha256:$(skopeo inspect --raw --tls-verify=false "docker://$registry/hello:$version" | sha256sum | cut -d' ' -f1)
echo "the registry serves $registry/hello:$version as $served"
[ "$served" = "$index" ] || fail "the registry serves $served, the archive's index is $index"

image=$registry/hello:$version
platform=$(docker version --format '{{.Server.Os}}/{{.Server.Arch}}')
for reference in "$image" "$registry/hello@$index"; do
    docker pull --quiet "$reference" >/dev/null
    expect_image "$reference" "$platform"
done

# name | docker run options | arguments of the program. The program needs one
# process, but runc's own init, a Go program, starts threads in the
# container's cgroup before it runs it: under load a limit of 1 failed it now
# and then ("runtime/cgo: pthread_create failed: Resource temporarily
# unavailable"), so the limit leaves it room.
cases=(
    "plain||"
    "with arguments||one 'two words' --three"
    "locked down|--read-only --network none --cap-drop all --user 65534:65534
                 --security-opt no-new-privileges --pids-limit 8|"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name options arguments <<<"${case//$'\n'/ }"
    eval "arguments=($arguments)"
    # shellcheck disable=SC2086 # the options are words
    expect_line "pulled, $name" docker run --rm --pull never $options "$image" "${arguments[@]}"
done
left=$(docker ps --all --quiet)
[ -z "$left" ] || fail "containers left after docker run --rm: $left"

ctr=(ctr --address "$containerd_socket" --namespace hello)
"${ctr[@]}" images import --all-platforms "$archive" >/dev/null
# containerd names the image as the archive does, hello:VERSION; ctr run
# never pulls, yet the name it runs says where it came from.
"${ctr[@]}" images tag "hello:$version" "localhost/hello:$version" >/dev/null
imported=$("${ctr[@]}" images list | awk -v name="localhost/hello:$version" '$1 == name {print $3}')
echo "ctr images import: localhost/hello:$version is $imported"
[ "$imported" = "$index" ] || fail "containerd imported the index as $imported, not $index"
# ctr run would put the container in the cgroup /NAMESPACE/ID, and runc
# removes only its last part, so /hello stayed in every hierarchy of the
# machine, and two runs at once shared /hello/hello: one cgroup of a single
# level named after the run, which runc removes whole.
container=hello-${state##*.}
expect_line "containerd, run" "${ctr[@]}" run --rm --cgroup "/$container" "localhost/hello:$version" "$container"
left=$("${ctr[@]}" containers list --quiet)
[ -z "$left" ] || fail "containers left after ctr run --rm: $left"
mapfile -t hierarchies < <(findmnt -rn -t cgroup,cgroup2 -o TARGET)
left=$(find "${hierarchies[@]}" -maxdepth 1 -name "$container")
[ -z "$left" ] || fail "cgroups left after ctr run --rm: $left"
exit $((failures > 0))
