#!/usr/bin/env bash
# Configuring where the compiler is missing stops at once, naming its Debian
# package, and leaves nothing that spoils the next configure: once the
# compiler is there, the same build folder builds a working program. A
# folder that an older configure did spoil is refused with what to do; a
# header check names what really failed.
#   configure.sh SOURCE_DIR C_COMPILER CXX_COMPILER
set -euo pipefail
source_dir=$1 c_compiler=$2 cxx_compiler=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The compilers, where a later step installs them.
mkdir "$work/bin"
configure() {
    cmake -S "$source_dir" -B "$work/build" "$@" -DHELLO_TESTS=OFF -DHELLO_BENCH=OFF -DHELLO_IMAGE=OFF \
        -DCMAKE_C_COMPILER="$work/bin/cc" -DCMAKE_CXX_COMPILER="$work/bin/c++" >"$work/log" 2>&1
}
expect_failure_saying() {
    if configure "${@:2}"; then
        echo "configuring succeeded where it should have failed:"; cat "$work/log"; exit 1
    fi
    if ! tr -s ' \n' ' ' <"$work/log" | grep -qF -- "$1"; then
        echo "configuring failed without saying \"$1\":"; cat "$work/log"; exit 1
    fi
}

expect_failure_saying "The compiler $work/bin/cc is not installed (Debian packages: g++)"

ln -s "$(command -v "$c_compiler")" "$work/bin/cc"
ln -s "$(command -v "$cxx_compiler")" "$work/bin/c++"
configure || { cat "$work/log"; exit 1; }
cmake --build "$work/build" --target hello >/dev/null
"$work/build/hello" | cmp - <(printf 'Hello, World!\n')
grep -q '^CMAKE_CXX_FLAGS_RELEASE:STRING=.' "$work/build/CMakeCache.txt"

# What CMake 3.25 leaves when project() itself fails on a missing compiler.
sed -i 's/^CMAKE_CXX_FLAGS_RELEASE:STRING=.*/CMAKE_CXX_FLAGS_RELEASE:STRING=/' "$work/build/CMakeCache.txt"
expect_failure_saying "was configured while its compiler was missing"
expect_failure_saying "add --fresh"
configure --fresh || { cat "$work/log"; exit 1; }
grep -q '^CMAKE_CXX_FLAGS_RELEASE:STRING=.' "$work/build/CMakeCache.txt"

# The kernel's headers: missing, they are named with their package; found but
# unreadable, the compiler's own words say why, not a package.
mkdir -p "$work/no-headers" "$work/loop/asm"
ln -s unistd.h "$work/loop/asm/unistd.h"
expect_failure_saying "(<asm/unistd.h>) are not installed (Debian packages: linux-libc-dev)" \
    -UHELLO_KERNEL_HEADERS -DCMAKE_CXX_FLAGS="-nostdinc -I$work/no-headers"
expect_failure_saying "Too many levels of symbolic links" \
    -UHELLO_KERNEL_HEADERS -DCMAKE_CXX_FLAGS="-I$work/loop"
if grep -q "are not installed" "$work/log"; then
    echo "an unreadable header was reported as missing packages:"; cat "$work/log"; exit 1
fi
configure -UHELLO_KERNEL_HEADERS -DCMAKE_CXX_FLAGS= || { cat "$work/log"; exit 1; }
