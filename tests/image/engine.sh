# Shared by the tests that run the image in Docker Engine: a registry and a
# Docker Engine of the test's own, in a network namespace of its own, with all
# their state in one folder under the build folder; stopped by their process
# ids, their mounts and the machine's network checked afterwards.
#
# A test script begins with
#     source engine.sh
#     in_own_network "$@"
# which skips unless the tools and rights are there, then runs the script
# again in a network namespace holding only a loopback, so that neither the
# engine nor a swarm's docker_gwbridge ever reaches the machine's own network,
# and no image name can reach beyond 127.0.0.1; afterwards it compares the
# machine's addresses, links and firewall rules with what they were before.

skip_unless_docker_as_root() {
    local tool package
    for tool in dockerd=docker.io docker=docker.io containerd=containerd ctr=containerd \
                docker-registry=docker-registry skopeo=skopeo jq=jq ip=iproute2 ss=iproute2 \
                iptables=iptables unshare=util-linux findmnt=util-linux; do
        package=${tool#*=} tool=${tool%%=*}
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is missing (Debian package $package)"
            exit 77
        fi
    done
    if [ "$(id -u)" -ne 0 ]; then
        echo "skipped: Docker Engine runs as root, and this run is not root"
        exit 77
    fi
    if ! unshare --net true 2>/dev/null; then
        echo "skipped: the engine needs a network namespace of its own, and unshare --net is refused here (CAP_SYS_ADMIN)"
        exit 77
    fi
}

# What the tests must leave as they found it.
machine_network() {
    ip addr
    ip link
    iptables -S
    iptables -t nat -S
}

in_own_network() {
    if [ -n "${HELLO_OWN_NETWORK:-}" ]; then
        ip link set lo up
        # Docker warns on every run that is not --network none or host while
        # forwarding is off; the namespace has only the loopback to forward.
        echo 1 >/proc/sys/net/ipv4/ip_forward
        return
    fi
    skip_unless_docker_as_root
    local before status=0
    before=$(machine_network)
    HELLO_OWN_NETWORK=1 unshare --net -- bash "$0" "$@" || status=$?
    if ! diff <(echo "$before") <(machine_network); then
        echo "the machine's network is not as it was before the test (above: before <, after >)"
        status=1
    fi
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

# Waits up to 30 s for the command to succeed.
wait_for() {
    local tries
    for ((tries = 0; tries < 300; tries++)); do
        "$@" >/dev/null 2>&1 && return
        sleep 0.1
    done
    echo "gave up waiting for: $*"
    return 1
}

# Folders outside the state folder that the daemons or umount create when
# they are missing; removed afterwards if they were.
shared_folders=(/run/docker /run/containerd /run/mount)

# Starts a registry and an engine with their state in the folder $1, and
# points the docker client at the engine and $registry at the registry.
start_engine() {
    state=$1
    missing_folders=()
    local folder
    for folder in "${shared_folders[@]}"; do
        [ -e "$folder" ] || missing_folders+=("$folder")
    done
    trap stop_engine EXIT

    mkdir -p "$state/registry" "$state/client"
    registry=127.0.0.1:$(free_port 5000)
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
    docker-registry serve "$state/registry.yml" >"$state/registry.log" 2>&1 &
    registry_pid=$!

    # Not /etc/docker/daemon.json, nor the key it would write to /etc/docker.
    cat >"$state/daemon.json" <<END
{"deprecated-key-path": "$state/key.json"}
END
    dockerd --config-file "$state/daemon.json" --data-root "$state/data" --exec-root "$state/exec" \
        --pidfile "$state/dockerd.pid" --host "unix://$state/docker.sock" --storage-driver vfs \
        --bridge=none --iptables=false --ip6tables=false --ip-forward=false --ip-masq=false \
        >"$state/dockerd.log" 2>&1 &
    dockerd_pid=$!
    export DOCKER_HOST=unix://$state/docker.sock DOCKER_CONFIG=$state/client
    unset DOCKER_CONTEXT DOCKER_TLS_VERIFY DOCKER_CERT_PATH
    export CONTAINERS_REGISTRIES_CONF=$source_dir/image/registries.conf
    containerd_socket=$state/exec/containerd/containerd.sock
    wait_for docker version || { tail -20 "$state/dockerd.log"; return 1; }
    wait_for listening "${registry##*:}" || { cat "$state/registry.log"; return 1; }
}

# Stops whatever start_engine started, by process id, and checks that no
# process, mount or folder of theirs is left; exits with the status given, or
# else the last command's.
stop_engine() {
    local status=${1:-$?} pid target folder
    set +e
    for pid in ${dockerd_pid:-} ${registry_pid:-}; do
        kill "$pid" && wait "$pid"
    done
    # The engine stops its containerd, and each container's shim ends with it.
    for pid in $(ps -eo pid=,args= | grep -F "$state/" | grep -v grep | awk '{print $1}'); do
        echo "left running: $(ps -o args= -p "$pid")"
        kill "$pid"
        status=1
    done
    # The engine leaves the namespaces of its networks mounted in its
    # exec-root, and unmounts its data-root late or not at all.
    while read -r target; do
        umount "$target" || umount --lazy "$target"
    done < <(findmnt --raw --noheadings --output TARGET | grep -F "$state/" | sort -r)
    if findmnt --raw --noheadings --output TARGET | grep -F "$state/"; then
        echo "mounts left under $state"
        status=1
    fi
    for folder in "${missing_folders[@]}"; do
        rm -rf "$folder"
    done
    rm -rf "$state"
    exit "$status"
}

# Runs a container command; checks that it printed exactly the line and
# nothing on standard error, and exited 0. Counts failures.
expect_line() {
    local name=$1 status=0
    shift
    "$@" >"$state/output" 2>"$state/errors" || status=$?
    if [ "$status" != 0 ] || ! printf 'Hello, World!\n' | cmp -s - "$state/output" || [ -s "$state/errors" ]; then
        echo "$name: exit status $status, output:"
        cat -A "$state/output"
        echo "errors:"
        cat "$state/errors"
        failures=$((failures + 1))
    fi
}
