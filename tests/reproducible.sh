#!/usr/bin/env bash
# Builds the program from two copies of the sources in unrelated folders, with
# the given CMake settings, and compares both with the build under test: the
# bytes must not depend on where the sources or the build were.
set -euo pipefail
source_dir=$1 built=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tree in "$work/one" "$work/another/much/longer/folder"; do
    mkdir -p "$tree/sources"
    tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$tree/sources" -xf -
    cmake -S "$tree/sources" -B "$tree/build-$(basename "$tree")" "$@" \
        -DHELLO_TESTS=OFF -DHELLO_BENCH=OFF >/dev/null
    cmake --build "$tree/build-$(basename "$tree")" --target hello >/dev/null
done
cmp "$work/one/build-one/hello" "$work/another/much/longer/folder/build-folder/hello"
cmp "$built" "$work/one/build-one/hello"
