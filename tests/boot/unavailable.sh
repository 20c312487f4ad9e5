# Sourced by the kernel suite's tests: the verdict on one that cannot run
# here, a skip (77) naming why or, with HELLO_REQUIRE_KERNELS set (CI sets
# it), a failure.
unavailable() {
    if [ -n "${HELLO_REQUIRE_KERNELS:-}" ]; then
        echo "FAIL: $* (and HELLO_REQUIRE_KERNELS is set)"
        exit 1
    fi
    echo "SKIP: $*"
    exit 77
}
