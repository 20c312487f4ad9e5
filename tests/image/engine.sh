# Shared by the tests that run the image in Docker Engine: a registry and a
# Docker Engine of the test's own, with all their state in one folder under
# the build folder, in network and mount namespaces of their own; stopped by
# their process ids, and the machine checked afterwards.
#
# A test script begins with
#     source engine.sh
#     in_own_namespaces "$build/image-NAME" "$@"
#     start_engine
# in_own_namespaces skips unless the tools and rights are there (Docker
# Engine's, or those a test that starts none names in $needs), makes the
# state folder, and runs the script again in a network namespace holding only
# a loopback, so that neither the engine nor a swarm's docker_gwbridge ever
# reaches the machine's network and no image name reaches beyond 127.0.0.1;
# and in a mount namespace with a /run of its own, so that what the engine
# mounts, and makes in /run where its paths are fixed, ends with the test,
# and two such tests can run side by side. Afterwards it checks that the
# machine's addresses, links and firewall rules are what they were, and that
# no process or mount of the test's is left.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Skips unless this run is root, has each tool given as TOOL=PACKAGE and the
# tools every test in namespaces of its own needs, and may make those
# namespaces; $1 names what must run as root.
skip_unless_root_with() {
    local what=$1 tool package
    shift
    # First, as a user's PATH lacks /usr/sbin, where dockerd and iptables are.
    skip_unless_root "$what runs as root"
    for tool in "$@" ip=iproute2 ss=iproute2 iptables=iptables unshare=util-linux findmnt=util-linux \
                mount=mount ps=procps; do
        package=${tool#*=} tool=${tool%%=*}
        PATH=$PATH:/usr/sbin:/sbin skip_unless_tools "$package" "$tool"
    done
    skip_unless_namespaces "the test runs in network and mount namespaces of its own" --net --mount
}

skip_unless_docker_as_root() {
    skip_unless_root_with "Docker Engine" dockerd=docker.io docker=docker.io containerd=containerd \
        ctr=containerd docker-registry=docker-registry skopeo=skopeo jq=jq
    skip_unless_cgroups "Docker Engine puts its containers in cgroups"
}

# What the tests must leave as they found it.
machine_network() {
    ip addr
    ip link
    iptables -S
    iptables -t nat -S
}

# The processes, and the mounts, whose names hold the state folder.
left_behind() {
    ps -eo pid=,args= | awk -v state="$state/" 'index($0, state) && !/awk/'
    findmnt --raw --noheadings --output TARGET | grep -F "$state/" || true
}

in_own_namespaces() {
    if [ -n "${HELLO_ENGINE_STATE:-}" ]; then
        state=$HELLO_ENGINE_STATE
        results=$state
        # Without -n, mount would make /run/mount on the machine's own /run first.
        mount -n -t tmpfs -o mode=0755 hello-run /run
        # Nor may skopeo's records of where it copied blobs outlive the test
        # (the image's build, which runs first, has made the folder).
        if [ -d /var/lib/containers/cache ]; then
            mount -n -t tmpfs -o mode=0700 hello-cache /var/lib/containers/cache
        fi
        ip link set lo up
        # Docker warns on every run that is not --network none or host while
        # forwarding is off; the namespace has only the loopback to forward.
        echo 1 >/proc/sys/net/ipv4/ip_forward
        return
    fi
    if [ -n "${needs+set}" ]; then
        skip_unless_root_with "the test" "${needs[@]}"
    else
        skip_unless_docker_as_root
    fi
    local prefix=$1 before left status=0
    shift
    state=$(mktemp -d "$prefix.XXXXXX")
    before=$(machine_network)
    HELLO_ENGINE_STATE=$state unshare --net --mount --propagation private -- bash "$0" "$@" || status=$?
    if ! diff <(echo "$before") <(machine_network); then
        echo "the machine's network is not as it was before the test (above: before <, after >)"
        status=1
    fi
    left=$(left_behind)
    if [ -n "$left" ]; then
        echo "left behind: $left"
        status=1
    fi
    rm -rf "$state"
    exit "$status"
}

# Whether anything in this namespace listens on TCP port $1: every listener
# in it is the test's own, so the first port from $1 on that is not taken is
# free.
listening() {
    [ -n "$(ss -Hltn "sport = :$1")" ]
}
free_port() {
    local port
    for ((port = $1; port < $1 + 100; port++)); do
        if ! listening "$port"; then
            echo "$port"
            return
        fi
    done
    return 1
}

# Waits up to 120 s for the command to succeed: an engine starts in a second
# or two, longer beside other work.
wait_for() {
    local tries
    for ((tries = 0; tries < 1200; tries++)); do
        "$@" >/dev/null 2>&1 && return
        sleep 0.1
    done
    echo "gave up waiting for: $*"
    return 1
}

# The options of an engine whose state, daemon.json among it, is all in the
# folder $1, and that has no networking of its own: in $dockerd_options.
dockerd_options() {
    dockerd_options=(--config-file "$1/daemon.json" --data-root "$1/data" --exec-root "$1/exec"
        --pidfile "$1/dockerd.pid" --host "unix://$1/docker.sock" --storage-driver vfs
        --bridge=none --iptables=false --ip6tables=false --ip-forward=false --ip-masq=false)
}

# Starts a registry, storing under the state folder, at $registry; the
# command before it, if any, runs it (in a namespace of a node, say).
start_registry() {
    cat >"$state/registry.yml" <<END
version: 0.1
log:
  level: error
storage:
  filesystem:
    rootdirectory: $state/registry
http:
  addr: $registry
END
    "$@" docker-registry serve "$state/registry.yml" >"$state/registry.log" 2>&1 &
    registry_pid=$!
}

# Starts a registry and an engine with their state in the state folder, and
# points the docker client at the engine and $registry at the registry: on
# 127.0.0.1, or the address $registry_address names (of the namespace's
# own). $engine_settings, if set, are more members of the engine's
# daemon.json. The engine's TMPDIR is the folder $1 where one is given.
start_engine() {
    trap stop_engine EXIT
    mkdir -p "$state/registry" "$state/client" "$state/tmp"
    # Not /var/tmp, where the daemons and skopeo put big files unless told.
    export TMPDIR=${1:-$state/tmp}
    registry=${registry_address:-127.0.0.1}:$(free_port 5000)
    start_registry

    # Not /etc/docker/daemon.json, nor the key it would write to /etc/docker.
    cat >"$state/daemon.json" <<END
{"deprecated-key-path": "$state/key.json"${engine_settings:+, $engine_settings}}
END
    dockerd_options "$state"
    dockerd "${dockerd_options[@]}" >"$state/dockerd.log" 2>&1 &
    dockerd_pid=$!
    export DOCKER_HOST=unix://$state/docker.sock DOCKER_CONFIG=$state/client
    unset DOCKER_CONTEXT DOCKER_TLS_VERIFY DOCKER_CERT_PATH
    export CONTAINERS_REGISTRIES_CONF=$source_dir/image/registries.conf
    containerd_socket=$state/exec/containerd/containerd.sock
    wait_for docker version || { tail -20 "$state/dockerd.log"; return 1; }
    wait_for listening "${registry##*:}" || { cat "$state/registry.log"; return 1; }
}

# Stops whatever start_engine started, by process id, and unmounts what the
# engine left mounted; exits with the status given, or else the last
# command's.
stop_engine() {
    local status=${1:-$?} pid target
    set +e
    for pid in ${dockerd_pid:-} ${registry_pid:-}; do
        kill "$pid" && wait "$pid"
    done
    # The network namespaces of a swarm stay mounted in the exec-root; the
    # data-root's own mount goes late or not at all.
    while read -r target; do
        umount "$target" || umount --lazy "$target"
    done < <(findmnt --raw --noheadings --output TARGET | grep -F "$state/" | sort -r)
    exit "$status"
}

# skopeo unpacks an OCI archive in /var/tmp, whatever TMPDIR says.
skopeo() {
    command skopeo --tmpdir "$state/tmp" "$@"
}

