#!/usr/bin/env bash
# A build folder that a run as root wrote into (sudo, say) is refused by the
# next configure of its own user, with the chown that gives it back; once
# that has run, the same folder configures and builds again. An install as
# root leaves nothing of root's there.
#   build_folder_owner.sh SOURCE_DIR C_COMPILER CXX_COMPILER
set -euo pipefail
source_dir=$1 c_compiler=$2 cxx_compiler=$3
source "$(dirname "$0")/environment.sh"
skip_unless_root "leaving files of another user in a build folder needs root"
skip_unless_tools util-linux setpriv
user=$(id -un 65534)
source "$(dirname "$0")/reachable_folder.sh"
make_reachable_folder user-build 0755
work=$reachable
trap 'rm -rf "$work"' EXIT
# The sources where that user may read them, the build folder theirs.
tar -C "$source_dir" --exclude=./build -cf - . | tar -C "$work" --one-top-level=src -xf -
mkdir "$work/build"
chown -R 65534:65534 "$work"
configure() {
    "$@" cmake -S "$work/src" -B "$work/build" -DHELLO_TESTS=OFF -DHELLO_BENCH=OFF -DHELLO_IMAGE=OFF \
        -DCMAKE_C_COMPILER="$c_compiler" -DCMAKE_CXX_COMPILER="$cxx_compiler" >"$work/log" 2>&1
}
as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --reset-env)

configure "${as_user[@]}" || { cat "$work/log"; exit 1; }
configure || { cat "$work/log"; exit 1; }   # as root, as sudo would
if [ -z "$(find "$work/build" -user 0 -print -quit)" ]; then
    echo "the run as root left no file of root's: this test tests nothing"; exit 1
fi
if configure "${as_user[@]}"; then
    echo "configuring a folder that holds root's files succeeded as $user:"; cat "$work/log"; exit 1
fi
mend="sudo chown -R $user: $work/build"
if ! grep -qE "^ +${mend//./\\.}\$" "$work/log"; then
    echo "configuring a folder that holds root's files failed without naming '$mend':"; cat "$work/log"; exit 1
fi
${mend#sudo }
configure "${as_user[@]}" || { cat "$work/log"; exit 1; }
"${as_user[@]}" cmake --build "$work/build" --target hello >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
"$work/build/hello" | cmp - <(printf 'Hello, World!\n')

# Nor does an install as root leave a file of root's there.
cmake --install "$work/build" --prefix "$work/prefix" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
configure "${as_user[@]}" || { cat "$work/log"; exit 1; }
"${as_user[@]}" cmake --install "$work/build" --prefix "$work/user-prefix" >"$work/log" 2>&1 ||
    { cat "$work/log"; exit 1; }
