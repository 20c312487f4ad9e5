# Shared by the tests' scripts: the tools a test needs, and what an
# environment may refuse it (root, namespaces, a binfmt_misc of its own),
# each tried as the test uses it. Where one is missing the test skips (77),
# naming it; where the environment refuses one and HELLO_REQUIRE_ENVIRONMENT
# is set, as the project's CI sets it, the test fails instead, so that none
# is left out there unseen. (A missing tool is install-packages' to mend.)

skip() {
    echo "skipped: $*"
    exit 77
}

# Skips, or under HELLO_REQUIRE_ENVIRONMENT fails, saying what this
# environment refuses.
refused() {
    if [ -n "${HELLO_REQUIRE_ENVIRONMENT:-}" ]; then
        echo "failed: $* (and HELLO_REQUIRE_ENVIRONMENT is set)"
        exit 1
    fi
    skip "$@"
}

# Skips unless each tool after the first argument is there, naming the
# Debian packages (the first argument) that bring them.
skip_unless_tools() {
    local packages=$1 tool
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is missing (Debian packages $packages)"
    done
}

# Skips unless this run is root; $1 says what needs it.
skip_unless_root() {
    [ "$(id -u)" -eq 0 ] || refused "$1, and this run is not root"
}

# Skips unless unshare makes the namespaces given (its options: --mount,
# --net, --pid --fork...) here; $1 says what needs them. Under a chroot the
# kernel refuses user namespaces, and a container without CAP_SYS_ADMIN
# refuses the others; unshare makes the new mounts private, which it cannot
# where the root is no mount point (a plain chroot of a folder).
skip_unless_namespaces() {
    local needs=$1
    shift
    command -v unshare >/dev/null || skip "unshare is missing (Debian package util-linux)"
    local error
    error=$(unshare "$@" true 2>&1) && return
    case " $* " in
        *" --user "*) refused "$needs, and this environment refuses user namespaces: a chroot or a container without them ($error)" ;;
        *) refused "$needs, and this environment refuses namespaces ($*): a container without CAP_SYS_ADMIN, or a chroot whose root is no mount point ($error)" ;;
    esac
}

# Skips unless a cgroup hierarchy is mounted at /sys/fs/cgroup, where the
# runtimes and the engine put their containers; $1 says what needs it. A
# chroot whose /sys is bound alone, as schroot binds it, has none.
skip_unless_cgroups() {
    findmnt -rn -t cgroup,cgroup2 -o TARGET | grep -q '^/sys/fs/cgroup\(/\|$\)' ||
        refused "$1, and no cgroup hierarchy is mounted at /sys/fs/cgroup here: a chroot whose /sys is bound without the mounts under it"
}

# Skips unless a user namespace may mount a binfmt_misc of its own (Linux
# 6.7 and later), where the test registers its handlers rather than in the
# machine's.
skip_unless_own_binfmt_misc() {
    skip_unless_namespaces "the test registers qemu's handlers in a binfmt_misc of its own" --user --map-root-user --mount
    unshare --user --map-root-user --mount sh -c 'mount -t binfmt_misc hello-binfmt-check /tmp' 2>/dev/null ||
        refused "Linux $(uname -r) gives a user namespace no binfmt_misc of its own (from 6.7 on it does), and the test must not register handlers in the machine's"
}

# Skips unless runsc can start a sandbox here: as root, and in user
# namespaces of its own (under a chroot it fails "fork/exec /proc/self/exe:
# operation not permitted").
skip_unless_runsc() {
    skip_unless_tools runsc runsc
    skip_unless_root "runsc starts its sandboxes as root here"
    skip_unless_namespaces "runsc starts its sandbox and gofer in user namespaces of their own" --user --map-root-user
}
