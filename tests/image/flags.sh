#!/usr/bin/env bash
# Builds the image in two build folders of the test's own, side by side: one
# configured and built with Debian's packaging flags in the environment, as
# a package's build has them (DEB_BUILD_MAINT_OPTIONS=hardening=+all and
# dpkg-buildflags' CFLAGS, CXXFLAGS, CPPFLAGS, LDFLAGS, there with
# -fno-omit-frame-pointer added), one with none. The
# two index digests must be the same; where they differ, the platforms whose
# manifests differ are named. And each platform's preset, built with those
# flags, takes them, as a distribution expects; yet its program, stripped,
# is the image's: the program's own code-generation options hold over them,
# at the compile and at a link-time optimised link alike.
# usage: flags.sh SOURCE_DIR BUILD_DIR PRESET=OS/ARCHITECTURE[/VARIANT]...
set -euo pipefail
source_dir=$1 build=$2
shift 2
source "$(dirname "$0")/common.sh"
skip_unless_podman_as_root
skip_unless_tools "dpkg-dev, skopeo" dpkg-buildflags skopeo
work=$(mktemp -d "$build/image-flags.XXXXXX")
cleanup() {
    local folder
    for folder in "$work"/*/; do
        bash "$source_dir/image/store.sh" "$folder/image/store" remove
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Configures and builds the image in $work/$1, its log in $work/$1.log.
build_image() {
    cd "$source_dir"
    cmake --preset gcc -B "$work/$1" -DHELLO_TESTS=OFF -DHELLO_BENCH=OFF >"$work/$1.log" 2>&1 &&
        cmake --build "$work/$1" --target image --parallel 4 >>"$work/$1.log" 2>&1
}
# Each platform's preset with the flags, in $work/presets/PRESET.
build_presets() {
    local row preset status=0
    mkdir "$work/presets"
    cd "$source_dir"
    for row in "$@"; do
        preset=${row%%=*}
        (
            log=$work/presets/$preset.log
            { cmake --preset "$preset" -B "$work/presets/$preset" -DHELLO_TESTS=OFF -DHELLO_BENCH=OFF \
                  -DHELLO_IMAGE=OFF && cmake --build "$work/presets/$preset" --target hello; } >"$log" 2>&1 ||
                { echo "preset $preset with Debian's flags failed to build:"; cat "$log"; exit 1; }
        ) &
    done
    for row in "$@"; do
        wait -n || status=1
    done
    return "$status"
}
# The image with the frame pointers too that a package may keep (through
# dpkg-buildflags' own DEB_*FLAGS_MAINT_APPEND, as a debian/rules sets
# them), which change the code where the program's options say nothing of
# them; the presets with Debian's flags as they come.
flagged() {
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    eval "$(DEB_CFLAGS_MAINT_APPEND=-fno-omit-frame-pointer DEB_CXXFLAGS_MAINT_APPEND=-fno-omit-frame-pointer \
            dpkg-buildflags --export=sh)"
    build_image with-flags || return
    eval "$(dpkg-buildflags --export=sh)"
    build_presets "$@"
}
flagged "$@" &
with=$!
env -i PATH="$PATH" bash -c "$(declare -f build_image); work=$work source_dir=$source_dir build_image without-flags" &
without=$!
failures=0
for build_of in "with-flags $with" "without-flags $without"; do
    read -r name process <<<"$build_of"
    if ! wait "$process"; then
        echo "the image's build $name failed:"
        cat "$work/$name.log"
        failures=$((failures + 1))
    fi
done
[ "$failures" = 0 ] || exit 1

# The flags reached the flagged builds: each preset's own hello has them,
# and its stripped program is the one the image holds for its platform.
flags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
for row in "$@"; do
    preset=${row%%=*} platform=${row#*=}
    cache=$work/presets/$preset/CMakeCache.txt
    if ! grep -qF -- "-fstack-protector-strong" <<<"$flags" ||
       ! grep -q '^CMAKE_CXX_FLAGS:STRING=.*-fstack-protector-strong' "$cache"; then
        echo "$platform: preset $preset's own hello did not take Debian's flags ($flags): $(grep '^CMAKE_CXX_FLAGS:' "$cache")"
        failures=$((failures + 1))
        continue
    fi
    strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$cache")
    "$strip" -o "$work/presets/$preset.stripped" "$work/presets/$preset/hello"
    if ! cmp -s "$work/presets/$preset.stripped" "$work/without-flags/image/stage/$preset/hello"; then
        echo "$platform: preset $preset's program built with Debian's flags is not the image's" \
             "($(stat -c %s "$work/presets/$preset.stripped") bytes stripped, the image's" \
             "$(stat -c %s "$work/without-flags/image/stage/$preset/hello"))"
        failures=$((failures + 1))
    fi
done

# The index, by digest, then each platform's manifest digest.
for name in with-flags without-flags; do
    skopeo inspect --raw "oci-archive:$work/$name/hello-image.tar" >"$work/$name.index"
    echo "$name: index sha256:$(sha256sum <"$work/$name.index" | cut -d' ' -f1)"
    jq -r '.manifests[] | "\([.platform.os, .platform.architecture, .platform.variant // empty] | join("/")) \(.digest)"' \
        "$work/$name.index" | sort >"$work/$name.manifests"
done
if ! cmp -s "$work/with-flags.index" "$work/without-flags.index"; then
    echo "the index differs with Debian's flags in the builder's environment; platforms whose manifests differ:"
    join -a 1 -a 2 -e none -o 0,1.2,2.2 "$work/with-flags.manifests" "$work/without-flags.manifests" |
        awk '$2 != $3 { print "  " $1 ": " $2 " with the flags, " $3 " without" }'
    failures=$((failures + 1))
fi
exit $((failures > 0))
