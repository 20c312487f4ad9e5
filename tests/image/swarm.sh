#!/usr/bin/env bash
# Runs the image as a cluster runs a smoke test: on a Swarm of three engines
# of the test's own, each a node, pulled from the test's own registry on the
# first node. An orchestrator judges a task by its exit status alone.
#
# The nodes are network namespaces joined by veth pairs to a bridge in the
# test's own network namespace, with addresses of a private range that exists
# nowhere else; no name or address reaches beyond them. Each engine runs in a
# mount namespace with a /run of its own (what dockerd and containerd keep
# there is at fixed paths) and a UTS namespace, so that its hostname, which
# Swarm takes as the node's name, is its own.
#
# A global-job runs one task on every node; a replicated-job of 6 runs its
# tasks on the nodes, where Swarm pleases (it promises no spread for jobs, so
# the test reports how they fell). Every task must end Complete, having
# exited 0, with no task run again in the place of one that failed, and log
# exactly the line. Then node 3's engine stops: the manager must mark it
# Down, a global-job made then runs on the two live nodes alone, and the
# engine, started again, is a Ready node again and gets its task of the next
# global-job. What Swarm does with the tasks it gave the node as it went,
# one starting, one not yet sent, is reported, not judged.
# usage: swarm.sh ARCHIVE SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
archive=$1 source_dir=$2 build=$3 version=$4
source "$(dirname "$0")/engine.sh"
if [ -z "${HELLO_ENGINE_STATE:-}" ]; then
    skip_unless_docker_as_root
    for tool in nsenter=util-linux hostname=hostname; do
        skip_unless_tools "${tool#*=}" "${tool%%=*}"
    done
    if ! unshare --net sh -c 'ip link add hello-a type veth peer name hello-b &&
                              ip link add hello-br type bridge' 2>/dev/null; then
        refused "the nodes need veth pairs and a bridge, and the kernel makes none here (modules veth, bridge)"
    fi
fi
in_own_namespaces "$build/image-swarm" "$@"
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
# Seconds since the time $1 (an $EPOCHREALTIME), to a tenth.
since() {
    awk -v from="$1" -v to="$EPOCHREALTIME" 'BEGIN { printf "%.1f", to - from }'
}

# The nodes' network, 10.231.0.0/24; overlay networks from 10.231.64.0/18,
# each engine's own bridges (docker_gwbridge) from 10.231.128.0/18.
nodes=(1 2 3)
address() { echo "10.231.0.$1"; }
manager=$(address 1)
registry=$manager:5000
image=$registry/hello:$version
export TMPDIR=$state/tmp CONTAINERS_REGISTRIES_CONF=$source_dir/image/registries.conf
export DOCKER_CONFIG=$state/client
unset DOCKER_HOST DOCKER_CONTEXT DOCKER_TLS_VERIFY DOCKER_CERT_PATH
mkdir -p "$TMPDIR" "$DOCKER_CONFIG" "$state/registry"

# The containers' cgroups, under one of the test's own in every hierarchy,
# not the "docker" that every engine on the machine shares; removed after.
cgroup=/hello-swarm-$(printf %s "$state" | sha256sum | head -c 16)
declare -A engine_pid
registry_pid=
# Stops every daemon the test started, by its process id; unmounts what an
# engine left mounted where this namespace sees it.
stop_all() {
    local status=$? node pid target
    set +e
    for node in "${!engine_pid[@]}"; do
        kill "${engine_pid[$node]}" 2>/dev/null
    done
    [ -z "$registry_pid" ] || kill "$registry_pid"
    for pid in "${engine_pid[@]}" $registry_pid; do
        wait "$pid" 2>/dev/null
    done
    # An engine that died leaves its containerd running; the file may also
    # name a process long gone, whose id another now has.
    for pid in $(cat "$state"/n*/exec/containerd/containerd.pid 2>/dev/null); do
        if ps -o args= -p "$pid" | grep -qF "$state/"; then
            kill "$pid" && echo "stopped containerd $pid, left by its engine"
        fi
    done
    while read -r target; do
        umount "$target" || umount --lazy "$target"
    done < <(findmnt --raw --noheadings --output TARGET | grep -F "$state/" | sort -r)
    for target in /sys/fs/cgroup/*"$cgroup"; do
        [ ! -d "$target" ] || rmdir "$target" || { echo "cgroup left: $target"; status=1; }
    done
    exit $((status || failures > 0))
}
trap stop_all EXIT

node_docker() {
    local node=$1
    shift
    DOCKER_HOST=unix://$state/n$node/docker.sock docker "$@"
}
on_node() {
    local node=$1
    shift
    nsenter --net="/run/netns/hello-n$node" "$@"
}

# Starts node $1's engine: a fresh /run, its own hostname, the machine's /sys
# (ip netns exec would mount a new one, in which the devices cgroup is
# missing and dockerd refuses to start).
start_node() {
    local node=$1 dir=$state/n$1
    mkdir -p "$dir"
    cat >"$dir/daemon.json" <<END
{"deprecated-key-path": "$dir/key.json",
 "insecure-registries": ["$registry"],
 "default-address-pools": [{"base": "10.231.128.0/18", "size": 24}]}
END
    dockerd_options "$dir"
    # Not through on_node: $! must be the engine's own process id.
    nsenter --net="/run/netns/hello-n$node" unshare --mount --uts --propagation private -- sh -c \
        'mount -n -t tmpfs -o mode=0755 hello-run /run && hostname "$0" && exec "$@"' \
        "node$node" dockerd "${dockerd_options[@]}" --cgroup-parent "$cgroup" >>"$dir/dockerd.log" 2>&1 &
    engine_pid[$node]=$!
}
wait_for_engine() {
    wait_for node_docker "$1" version || { tail -20 "$state/n$1/dockerd.log"; return 1; }
}
node_state() {
    node_docker 1 node inspect --format '{{.Status.State}}' "node$1" 2>/dev/null
}
is_ready() {
    [ "$(node_state "$1")" = ready ]
}

started=$EPOCHREALTIME
# Each node's end of its veth pair is its eth0; the test's own ends are on a
# bridge that has no address, so nothing but the nodes can be reached.
ip link add hello-br type bridge
ip link set hello-br up
for node in "${nodes[@]}"; do
    ip netns add "hello-n$node"
    ip link add "hello-v$node" type veth peer name eth0 netns "hello-n$node"
    ip link set "hello-v$node" master hello-br up
    ip -n "hello-n$node" address add "$(address "$node")/24" dev eth0
    ip -n "hello-n$node" link set eth0 up
    ip -n "hello-n$node" link set lo up
    # Docker warns on every run that is not --network none or host while
    # forwarding is off; /proc/sys/net is the opener's network namespace's.
    on_node "$node" sh -c 'echo 1 >/proc/sys/net/ipv4/ip_forward'
done

start_registry nsenter --net=/run/netns/hello-n1
for node in "${nodes[@]}"; do
    start_node "$node"
done
for node in "${nodes[@]}"; do
    wait_for_engine "$node"
done
node_docker 1 swarm init --advertise-addr "$manager" --listen-addr "$manager:2377" \
    --default-addr-pool 10.231.64.0/18 --default-addr-pool-mask-length 24 >/dev/null
token=$(node_docker 1 swarm join-token --quiet worker)
for node in "${nodes[@]:1}"; do
    node_docker "$node" swarm join --token "$token" --advertise-addr "$(address "$node")" "$manager:2377" >/dev/null
done
for node in "${nodes[@]}"; do
    wait_for is_ready "$node" || { node_docker 1 node ls; exit 1; }
done
echo "a swarm of ${#nodes[@]} nodes, all Ready, in $(since "$started") s"

wait_for on_node 1 sh -c '[ -n "$(ss -Hltn "sport = :5000")" ]' || { cat "$state/registry.log"; exit 1; }
on_node 1 skopeo copy --quiet --all --dest-tls-verify=false "oci-archive:$archive" "docker://$image"

# Runs a job service of the options given on the nodes named by $2, waits
# until its tasks have all ended, then checks each: Complete, exit status 0,
# on one of those nodes, and its log exactly the line. $3 says whether each
# node must have exactly one task (global) or the nodes take $4 tasks
# between them (replicated).
check_job() {
    local service=$1 live=" $2 " mode=$3 tasks=$4 tries states ended listed created line
    local id name node ended_as placement=
    shift 4
    created=$EPOCHREALTIME
    node_docker 1 service create --quiet --detach --name "$service" --restart-condition none \
        "$@" "$image" >/dev/null
    for ((tries = 0; tries < 1200; tries++)); do
        states=$(node_docker 1 service ps --quiet --no-trunc "$service" |
                 xargs -r docker --host "unix://$state/n1/docker.sock" inspect --format '{{.Status.State}}')
        listed=$(grep -c . <<<"$states" || true)
        ended=$(grep -cE '^(complete|failed|rejected|shutdown|orphaned)$' <<<"$states" || true)
        [ "$listed" -ge "$tasks" ] && [ "$ended" = "$listed" ] && break
        sleep 0.1
    done
    echo "$service: $listed tasks, $ended ended, in $(since "$created") s"
    [ "$listed" = "$tasks" ] || fail "$service: $listed tasks instead of $tasks: $states"
    while read -r id name node; do
        ended_as=$(node_docker 1 inspect --format \
            '{{.Status.State}}, exit status {{.Status.ContainerStatus.ExitCode}}{{with .Status.Err}}: {{.}}{{end}}' "$id")
        line=$(node_docker 1 service logs --raw "$id" 2>&1 | cat -A)
        echo "  task $name on $node: $ended_as, log: $line"
        placement+=" $node"
        [ "$ended_as" = "complete, exit status 0" ] || fail "$service: task $name ended $ended_as"
        [ "$line" = 'Hello, World!$' ] || fail "$service: task $name logged: $line"
        [[ $live == *" $node "* ]] || fail "$service: task $name ran on $node, not one of:$live"
    done < <(node_docker 1 service ps --no-trunc --format '{{.ID}} {{.Name}} {{.Node}}' "$service")
    placement=$(tr ' ' '\n' <<<"$placement" | grep . | sort | uniq -c | awk 'NF { printf " %s: %s", $2, $1 }')
    echo "  tasks per node:$placement"
    if [ "$mode" = global ]; then
        [ "$placement" = "$(for node in $live; do printf ' %s: 1' "$node"; done)" ] ||
            fail "$service: not one task on each of$live:$placement"
    fi
    node_docker 1 service logs --raw "$service" >"$state/service.log" 2>&1
    printf 'Hello, World!\n%.0s' $(seq "$tasks") | cmp -s - "$state/service.log" ||
        fail "$service: the service's logs are not $tasks lines of greeting: $(cat -A "$state/service.log")"
    node_docker 1 service rm "$service" >/dev/null
}

check_job hello-global "node1 node2 node3" global 3 --mode global-job
check_job hello-replicated "node1 node2 node3" replicated 6 --mode replicated-job --replicas 6
for node in "${nodes[@]}"; do
    echo "node$node's addresses:" $(ip -n "hello-n$node" -4 -oneline address | awk '{ print $2, $4 }')
done

# The tasks of a service, with where they are and how they stand, for the
# report.
tasks_of() {
    node_docker 1 service ps --no-trunc --format '  {{.Name}} on {{.Node}}: desired {{.DesiredState}}, {{.CurrentState}} {{.Error}}' "$1"
}

# A node lost: its engine stops, and no task of it says so to the manager.
# What becomes of node 3's tasks of two jobs is Swarm's own affair, and only
# reported: hello-going's, which has begun to start when the engine stops,
# and hello-while-lost's, made after that but before the manager has seen
# the node go.
task_state() {
    node_docker 1 service ps --quiet --no-trunc --filter "node=node$2" "$1" |
        xargs -r docker --host "unix://$state/n1/docker.sock" inspect --format '{{.Status.State}}'
}
node_docker 1 service create --quiet --detach --name hello-going --restart-condition none \
    --mode global-job "$image" >/dev/null
for ((tries = 0; tries < 200; tries++)); do
    [[ $(task_state hello-going 3) =~ ^(new|pending|assigned|accepted|)$ ]] || break
    sleep 0.05
done
echo "node3's task of hello-going is $(task_state hello-going 3) as its engine is stopped"
lost=$EPOCHREALTIME
kill "${engine_pid[3]}"
wait "${engine_pid[3]}" || true
unset 'engine_pid[3]'
echo "node3's engine stopped in $(since "$lost") s"
node_docker 1 service create --quiet --detach --name hello-while-lost --restart-condition none \
    --mode global-job "$image" >/dev/null
for ((tries = 0; tries < 900; tries++)); do
    [ "$(node_state 3)" = down ] && break
    sleep 0.1
done
echo "node3 is $(node_state 3) $(since "$lost") s after its engine was stopped"
[ "$(node_state 3)" = down ] || fail "node3 is $(node_state 3), not down, $(since "$lost") s after its engine stopped"
for service in hello-going hello-while-lost; do
    echo "$service, once node3 was down:"
    tasks_of "$service"
done

check_job hello-without-node3 "node1 node2" global 2 --mode global-job

back=$EPOCHREALTIME
start_node 3
wait_for_engine 3
for ((tries = 0; tries < 600; tries++)); do
    is_ready 3 && break
    sleep 0.1
done
echo "node3 is $(node_state 3) $(since "$back") s after its engine was started again"
is_ready 3 || fail "node3 is $(node_state 3), not ready, after its engine was started again"
check_job hello-global-again "node1 node2 node3" global 3 --mode global-job

for service in hello-going hello-while-lost; do
    # Given time to settle: Swarm may still be running, failing or replacing
    # the task.
    for ((tries = 0; tries < 300; tries++)); do
        node_docker 1 service ps --format '{{.CurrentState}}' "$service" |
            grep -qvE '^(Complete|Failed|Rejected|Shutdown|Orphaned) ' || break
        sleep 0.1
    done
    echo "$service, once node3 was back ($(since "$back") s):"
    tasks_of "$service"
    node_docker 1 service rm "$service" >/dev/null
done
