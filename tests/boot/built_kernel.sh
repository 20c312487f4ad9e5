#!/usr/bin/env bash
# The tests of a kernel built from Debian's source (build_kernel.sh):
#   built_kernel.sh build CACHE RECIPES NAME ARCH IMAGE CC [VAR=VALUE...]
#     builds it into the kernel cache, or finds it there at once: the boots'
#     fixture, so that their deadlines are the boots' own;
#   built_kernel.sh again FOLDER CACHE RECIPES NAME ARCH IMAGE CC [VAR=VALUE...]
#     builds it a second time, in a kernel cache of its own under FOLDER
#     (another path than the first build's), and requires the same bytes.
# Skips (77) where the kernel cannot be built here, naming why, unless
# HELLO_REQUIRE_KERNELS is set (CI sets it): then it fails.
set -uo pipefail
mode=$1
shift
here=$(dirname "$0")
. "$here/unavailable.sh"

# Its progress line as it comes; and why it failed, for the verdict.
build() {
    { bash "$here/build_kernel.sh" build "$@" 2>&1 1>&3 | tee "$errors" >&2; } 3>&1
}
why() {
    grep -m1 '^cannot build' "$errors" || cat "$errors"
}
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

if [ "$mode" = build ]; then
    start=$EPOCHREALTIME
    kernel=$(build "$@") || unavailable "$(why)"
    echo "kernel: $kernel ($(stat -c %s "$kernel") bytes), found or built in" \
         "$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }') s"
    exit 0
fi

folder=$1
shift
cache=$1
shift
kernel=$(bash "$here/build_kernel.sh" find "$cache" "$@" 2>"$errors") || unavailable "$(cat "$errors")"
rm -rf "$folder"
mkdir -p "$folder"
again=$(build "$folder" "$@") || unavailable "$(why)"
echo "first build:  $kernel"
echo "second build: $again"
if ! cmp "$kernel" "$again"; then
    echo "FAIL: the second build gave other bytes, $(cmp -l "$kernel" "$again" | wc -l) of them" \
         "(kept in $folder)"
    exit 1
fi
echo "the same $(stat -c %s "$kernel") bytes"
rm -rf "$folder"
