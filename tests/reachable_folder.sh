# A folder of the test's own that a process of another user reaches: runsc's
# unprivileged sandbox, which must reach the root runsc makes for it in
# TMPDIR, or the user a test builds as. It is in /tmp, whatever TMPDIR says:
# TMPDIR, like the build folder, may be below a folder of 0700 (/root, one
# of mktemp -d, pam_tmpdir's /tmp/user/0) that only its owner passes through.
# make_reachable_folder NAME MODE: makes /tmp/hello-NAME.XXXXXX of MODE (0711
# to pass through, 0755 to read too), named in $reachable; the test removes it.
make_reachable_folder() {
    reachable=$(mktemp -d "/tmp/hello-$1.XXXXXX")
    chmod "$2" "$reachable"
}
