# Shared by the tests that run the image in other runtimes than runc, each
# in a mount namespace of its own: what these runtimes need kept from the
# machine, or changed for them there; the limits that lock gVisor down; and
# the ending of what a failed start leaves running.

# crun and runsc hand the container's standard streams to its user. Outside
# the namespace: makes stand-ins for the machine's /dev/null and /dev/full
# in the folder $1; inside: puts them in the machine's place.
make_device_nodes() {
    mknod -m 0666 "$1/null" c 1 3
    mknod -m 0666 "$1/full" c 1 7
}
use_device_nodes() {
    mount --bind "$1/null" /dev/null
    mount --bind "$1/full" /dev/full
}
# Outside, afterwards: fails unless the machine's nodes are still root's.
device_nodes_are_roots() {
    local owners
    owners=$(stat -c %U /dev/null /dev/full | sort -u)
    [ "$owners" = root ] && return
    echo "the machine's /dev/null and /dev/full belong to: $owners"
    return 1
}

# crun refuses cgroups v1 beside a cgroup2 mount (hybrid): unmounted inside
# the namespace, it takes the v1 hierarchies. It still makes a container's
# folder where the cgroup2 mount was, which would be the machine's
# /sys/fs/cgroup tmpfs, hidden under that mount: a tmpfs of the namespace's
# own takes them. A machine of cgroup v2 alone, or v1 alone, is left as it is.
cgroups_for_crun() {
    if [ "$(findmnt -n -o FSTYPE /sys/fs/cgroup)" != cgroup2 ] &&
       [ "$(findmnt -n -o FSTYPE /sys/fs/cgroup/unified)" = cgroup2 ]; then
        umount /sys/fs/cgroup/unified
        mount -t tmpfs -o mode=0755 hello-no-cgroup2 /sys/fs/cgroup/unified
    fi
}

# A container's processes count against its cgroup's pids limit, and the
# program needs one. runsc puts the sandbox itself, the Sentry and the
# gofer, into the container's cgroup, and the program runs inside the
# Sentry, not as a host process: there the limit counts the sandbox's
# threads, a set for every CPU its Go runtime may use (on 15 CPUs a limit
# under 56 fails to start, silently, exit status 2; 40 once hung for
# minutes). So a locked-down gVisor container is held to one CPU, where 40
# failed, 44 failed once and 48 never did, and takes 56, room for the
# runtime's varying count of threads, rather than runsc's --ignore-cgroups,
# which would drop every limit the run asks for.
gvisor_locked_down="--pids-limit 56 --cpuset-cpus 0"

# Ends the processes of the ids given, the test's own that outlived it:
# names them, asks them to end, then kills what is left. Fails if there
# were any.
end_processes() {
    [ $# -gt 0 ] || return 0
    echo "left running:"
    ps -o pid=,args= -p "$(IFS=,; echo "$*")" || true
    kill "$@" 2>/dev/null || true
    sleep 1
    kill -KILL "$@" 2>/dev/null || true
    return 1
}

# The ids of the processes whose command lines name one of the folders
# given.
processes_naming() {
    ps -eo pid=,args= | awk -v folders="$(printf '%s\n' "$@")" '
        BEGIN { n = split(folders, folder, "\n") }
        !/awk/ { for (i = 1; i <= n; i++) if (index($0, folder[i] "/")) { print $1; next } }'
}

# Gives the processes that the command given lists up to 10 s to end by
# themselves (conmon's clean-up may still be ending), then ends the rest.
# Fails if any were left.
end_what_is_left() {
    local tries left
    for ((tries = 0; tries < 100; tries++)); do
        mapfile -t left < <("$@")
        [ ${#left[@]} -gt 0 ] || return 0
        sleep 0.1
    done
    end_processes "${left[@]}"
}

# Fails, naming them, if cgroups are left, in the cgroup hierarchies
# mounted here, of the containers whose ids the podman --cidfile files given
# hold: the runtime removes a container's when it deletes it.
no_cgroups_left() {
    local cidfile left status=0 hierarchies
    mapfile -t hierarchies < <(findmnt -rn -t cgroup,cgroup2 -o TARGET)
    for cidfile in "$@"; do
        [ -s "$cidfile" ] || continue
        left=$(find "${hierarchies[@]}" -type d -name "*$(cat "$cidfile")*")
        [ -z "$left" ] && continue
        echo "cgroups left of container $(cat "$cidfile"): $left"
        status=1
    done
    return "$status"
}
