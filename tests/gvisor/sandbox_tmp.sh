# runsc makes the root of its sandbox in TMPDIR, and the sandbox, stripped of
# the right to pass through others' folders, must still reach it: so not
# below a folder of 0700 (/root, one of mktemp -d, pam_tmpdir's /tmp/user/0),
# where the build folder or the caller's TMPDIR may be. Makes a folder of the
# test's own in /tmp, 0711, named in $sandbox_tmp, which the test removes.
make_sandbox_tmp() {
    sandbox_tmp=$(mktemp -d /tmp/hello-gvisor.XXXXXX)
    chmod 0711 "$sandbox_tmp"
}
