#!/usr/bin/env bash
# Runs the image in gVisor as Docker Engine's users set it up: a runtime
# runsc in the engine's settings, with no network of its own
# (runtimeArgs ["--network=none"]), taken in when the engine reloads them,
# and `docker run --runtime runsc`, plain, with arguments and locked down.
# Each run must print exactly the line, nothing on standard error, and exit
# 0. Every process the test started is ended by its process id, whatever
# failed: a failed start leaves runsc and its shim running after the engine
# has stopped.
# usage: docker-gvisor.sh ARCHIVE SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
archive=$1 source_dir=$2 build=$3 version=$4
source "$(dirname "$0")/engine.sh"
source "$(dirname "$0")/runtimes.sh"
source "$(dirname "$0")/../reachable_folder.sh"
# The engine's TMPDIR, where runsc makes its sandbox's root, is not in the
# state folder.
if [ -z "${HELLO_ENGINE_STATE:-}" ]; then
    skip_unless_runsc
    make_reachable_folder gvisor 0711
    export HELLO_SANDBOX_TMP=$reachable
    trap 'rm -rf "$HELLO_SANDBOX_TMP"' EXIT
fi
in_own_namespaces "$build/image-gvisor" "$@"
make_device_nodes "$state"
use_device_nodes "$state"
start_engine "$HELLO_SANDBOX_TMP"

# Stops the engine and the registry, then ends whatever else of the test's
# is still running, by its id, before stop_engine unmounts what is left.
end_everything() {
    local status=$? pid left
    set +e
    for pid in ${dockerd_pid:-} ${registry_pid:-}; do
        kill "$pid" && wait "$pid"
    done
    dockerd_pid= registry_pid=
    mapfile -t left < <(left_behind | awk '/^ *[0-9]+ / {print $1}')
    end_processes "${left[@]}" || status=1
    stop_engine "$status"
}
trap end_everything EXIT
failures=0

jq --arg runsc "$(command -v runsc)" '.runtimes.runsc = {path: $runsc, runtimeArgs: ["--network=none"]}' \
    "$state/daemon.json" >"$state/daemon.json.new"
mv "$state/daemon.json.new" "$state/daemon.json"
kill -HUP "$dockerd_pid"
wait_for eval 'docker info --format "{{json .Runtimes}}" | jq -e "has(\"runsc\")"' ||
    { tail -20 "$state/dockerd.log"; exit 1; }

docker load --quiet --input "$archive" >/dev/null
image=localhost/hello:$version
user=$(docker image inspect --format '{{.Config.User}}' "$image")
[ "$user" = 65534:65534 ] || { echo "$image runs as $user, not 65534:65534"; failures=$((failures + 1)); }
# name | docker run options | arguments of the program
cases=(
    "plain||"
    "with arguments||one 'two words' --three"
    "locked down|--read-only --network none --cap-drop all --user 65534:65534
                 --security-opt no-new-privileges $gvisor_locked_down|"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name options arguments <<<"${case//$'\n'/ }"
    eval "arguments=($arguments)"
    # A start that hangs fails; what it left running is ended at the end.
    # shellcheck disable=SC2086 # the options are words
    expect_line "runsc in Docker Engine, $name" \
        timeout 120 docker run --rm --pull never --runtime runsc --cidfile "$state/${name// /-}.cid" \
            $options "$image" "${arguments[@]}"
done
left=$(docker ps --all --quiet)
[ -z "$left" ] || { echo "containers left after docker run --rm: $left"; failures=$((failures + 1)); }
no_cgroups_left "$state"/*.cid || failures=$((failures + 1))
exit $((failures > 0))
