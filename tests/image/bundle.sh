#!/usr/bin/env bash
# Runs the image as an OCI runtime runs it without an engine: the host's
# platform unpacked by umoci into a bundle, whose config says what the
# image's does (/hello as 65534:65534), and started by crun straight from
# it, with and without arguments. The container must print exactly the
# line, nothing on standard error, and exit 0.
# usage: bundle.sh ARCHIVE BUILD_DIR
set -euo pipefail
archive=$1 build=$2
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/runtimes.sh"

if [ -z "${HELLO_BUNDLE_WORK:-}" ]; then
    skip_unless_tools "crun, skopeo, umoci, jq, util-linux" crun skopeo umoci jq unshare
    skip_unless_root "crun runs the bundle as root"
    skip_unless_namespaces "crun runs in a mount namespace of the test's own" --mount
    skip_unless_cgroups "crun puts its containers in cgroups"
    work=$(mktemp -d "$build/image-bundle.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    # umoci unpacks a tag of one image; the archive's tag names the index.
    skopeo --tmpdir "$work" copy --quiet "oci-archive:$archive" "oci:$work/layout:host"
    umoci unpack --image "$work/layout:host" "$work/bundle" >/dev/null
    make_device_nodes "$work"
    status=0
    HELLO_BUNDLE_WORK=$work unshare --mount --propagation private -- bash "$0" "$@" <"$work/null" || status=$?
    device_nodes_are_roots || status=1
    exit "$status"
fi

work=$HELLO_BUNDLE_WORK
results=$work
use_device_nodes "$work"
cgroups_for_crun
failures=0
user=$(jq -r '.process.user | "\(.uid):\(.gid)"' "$work/bundle/config.json")
if [ "$user" != 65534:65534 ]; then
    echo "the bundle runs /hello as $user, not 65534:65534"
    failures=$((failures + 1))
fi
# name | the program's arguments after /hello
cases=(
    "plain|"
    "with arguments|one 'two words' --three"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name arguments <<<"$case"
    eval "arguments=($arguments)"
    # No terminal: the container writes to the test's files.
    json='[]'
    [ ${#arguments[@]} = 0 ] || json=$(printf '%s\n' "${arguments[@]}" | jq -Rnc '[inputs]')
    jq --argjson arguments "$json" \
        '.process.terminal = false | .process.args = ["/hello"] + $arguments' \
        <"$work/bundle/config.json" >"$work/config.json"
    mv "$work/config.json" "$work/bundle/config.json"
    # crun names the container's cgroups after it: a name of the run's own.
    expect_line "crun on a bundle, $name" \
        crun --root "$work/crun" run --bundle "$work/bundle" "hello-bundle-${work##*.}"
done
left=$(crun --root "$work/crun" list --quiet)
if [ -n "$left" ]; then
    echo "containers left after crun run: $left"
    failures=$((failures + 1))
fi
exit $((failures > 0))
