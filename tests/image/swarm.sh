#!/usr/bin/env bash
# Runs the image as a cluster runs a smoke test: on a one-node Swarm of the
# test's own engine, pulled from the test's own registry, as a job of three
# replicas and as a job of one task on every node. An orchestrator judges a
# task by its exit status alone: every task must end Complete, having exited
# 0, with no task run again in the place of one that failed, and the
# service's logs hold exactly one line per task. The docker_gwbridge the
# swarm creates is removed with it.
# usage: swarm.sh ARCHIVE SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
archive=$1 source_dir=$2 build=$3 version=$4
source "$(dirname "$0")/engine.sh"
in_own_namespaces "$build/image-swarm" "$@"
start_engine
failures=0
fail() {
    echo "$*"
    failures=$((failures + 1))
}

image=$registry/hello:$version
skopeo copy --quiet --all --dest-tls-verify=false "oci-archive:$archive" "docker://$image"

gateway_bridge() {
    docker network ls --quiet --filter name='^docker_gwbridge$'
    ip -brief link show dev docker_gwbridge 2>/dev/null
}
[ -z "$(gateway_bridge)" ] && bridge_was_there= || bridge_was_there=yes
manager=127.0.0.1:$(free_port 2377)
docker swarm init --listen-addr "$manager" --advertise-addr "$manager" >/dev/null
leave_swarm() {
    local status=$?
    set +e
    docker service rm hello-replicated hello-global >/dev/null 2>&1
    docker swarm leave --force >/dev/null || status=1
    if [ -z "$bridge_was_there" ] && [ -n "$(gateway_bridge)" ]; then
        echo "removing the docker_gwbridge that the swarm created"
        docker network rm docker_gwbridge >/dev/null || status=1
        if [ -n "$(gateway_bridge)" ]; then
            echo "docker_gwbridge is still there: $(gateway_bridge)"
            status=1
        fi
    fi
    stop_engine "$status"
}
trap leave_swarm EXIT

# Runs a job service of the options given, waits until it has $1 tasks, all
# ended, then checks each task and the service's logs.
check_job() {
    local service=$1 tasks=$2 task tries ended states ended_as line
    shift 2
    docker service create --quiet --detach --name "$service" --restart-condition none "$@" "$image" >/dev/null
    for ((tries = 0; tries < 600; tries++)); do
        states=$(docker service ps --quiet --no-trunc "$service" | xargs -r docker inspect --format '{{.Status.State}}')
        ended=$(grep -cE '^(complete|failed|rejected|shutdown|orphaned)$' <<<"$states" || true)
        [ "$ended" -ge "$tasks" ] && break
        sleep 0.1
    done
    [ "$(wc -l <<<"$states")" = "$tasks" ] || fail "$service: $(wc -l <<<"$states") tasks instead of $tasks: $states"
    while read -r task name; do
        ended_as=$(docker inspect --format \
            '{{.Status.State}}, exit status {{.Status.ContainerStatus.ExitCode}}{{with .Status.Err}}: {{.}}{{end}}' "$task")
        line=$(docker service logs --raw "$task" 2>&1 | cat -A)
        echo "task $name ($task): $ended_as, log: $line"
        [ "$ended_as" = "complete, exit status 0" ] || fail "task $name ended $ended_as"
        [ "$line" = 'Hello, World!$' ] || fail "task $name logged: $line"
    done < <(docker service ps --no-trunc --format '{{.ID}} {{.Name}}' "$service")
    docker service logs --raw "$service" >"$state/service.log" 2>&1
    printf 'Hello, World!\n%.0s' $(seq "$tasks") | cmp -s - "$state/service.log" ||
        fail "$service: the service's logs are not $tasks lines of greeting: $(cat -A "$state/service.log")"
}

check_job hello-replicated 3 --mode replicated-job --replicas 3
check_job hello-global "$(docker node ls --quiet | wc -l)" --mode global-job
exit $((failures > 0))
