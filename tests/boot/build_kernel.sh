#!/usr/bin/env bash
# Builds a kernel from Debian 12's own kernel source (linux-source-6.1) into
# the kernel cache, once, and prints where its image is:
#   build_kernel.sh build|find CACHE RECIPES NAME ARCH IMAGE CC [VAR=VALUE...]
# The recipe is NAME's in the folder RECIPES: kernel-NAME.config, merged
# after kernel-common.config onto tinyconfig, and the patches
# kernel-NAME-*.patch, applied in name order, and where the recipe has one,
# the GCC plugin kernel-NAME-gcc-plugin.cc, built for the cross compiler and
# loaded by every compile of the kernel. ARCH is the kernel's ARCH=, IMAGE
# the image file in the build folder (its file name the make target), CC the
# cross compiler (its name up to "gcc" is CROSS_COMPILE), and each VAR=VALUE
# is passed to make. The kernel is kept under a key of everything
# that goes in; a kernel once built is used from then on, and the same key
# gives the same bytes wherever it is built.
# "find" only prints where the built kernel is, and fails saying why when it
# is not there. Exits 2 when the kernel cannot be built here (the source or
# a tool is not installed), 1 when its build failed (naming its log).
set -euo pipefail
mode=$1 cache=$2 recipes=$3 name=$4 arch=$5 image=$6 cc=$7
shift 7
variables=("$@")
here=$(cd "$(dirname "$0")" && pwd)
recipes=$(cd "$recipes" && pwd)
source_package=linux-source-6.1
source_archive=/usr/src/linux-source-6.1.tar.xz

unavailable() {
    echo "cannot build kernel $name: $*" >&2
    exit 2
}
version=$(dpkg-query -W -f='${Status} ${Version}\n' $source_package 2>/dev/null |
          sed -n 's/^install ok installed //p') || true
[ -n "$version" ] && [ -f "$source_archive" ] ||
    unavailable "$source_package is not installed (Debian package $source_package)"
for tool in make flex bison bc perl gcc xz patch; do
    command -v $tool >/dev/null || unavailable "$tool is not installed"
done
command -v "$cc" >/dev/null || unavailable "the cross compiler $cc is not installed"
[ "${cc%gcc*}" != "$cc" ] || unavailable "the compiler $cc is not GCC"
cross=${cc%gcc*}
fragments=("$here/kernel-common.config" "$recipes/kernel-$name.config")
[ -f "${fragments[1]}" ] || unavailable "there is no recipe ${fragments[1]}"
patches=()
for patch in "$recipes/kernel-$name"-*.patch; do
    [ -f "$patch" ] && patches+=("$patch")
done
plugin=$recipes/kernel-$name-gcc-plugin.cc
if [ -f "$plugin" ]; then
    plugin_headers=$("$cc" -print-file-name=plugin)/include
    [ -f "$plugin_headers/gcc-plugin.h" ] ||
        unavailable "the cross compiler's plugin headers are not installed (Debian package $(basename "$cc" | sed 's/gcc.*//; s/-$//; s/^/gcc-12-plugin-dev-/'))"
    command -v g++ >/dev/null || unavailable "g++ is not installed"
fi

# The build's date, in the kernel's version string and on the files of its
# built-in initramfs: the source package's, which its files carry.
timestamp=$(date -u -R -d "@$(stat -c %Y "$source_archive")")
# The key: the source's version and date, the compilers and linker, the
# recipe and this script. Names of files are left out, so that the key is
# the same from any checkout.
key=$( {
    echo "$source_package $version $timestamp"
    "$cc" --version | head -1
    "${cross}ld" --version | head -1
    gcc --version | head -1
    [ -z "${plugin_headers:-}" ] || g++ --version | head -1
    echo "ARCH=$arch image=$image ${variables[*]}"
    cat "$0" "${fragments[@]}" ${patches[@]+"${patches[@]}"} ${plugin_headers:+"$plugin"}
} | sha256sum | cut -c1-16)
built=$cache/built/$name-$key
log=$built.log
mkdir -p "$cache/built"

if [ "$mode" = find ]; then
    [ -f "$built/kernel" ] && { echo "$built/kernel"; exit 0; }
    [ -f "$log" ] && { echo "kernel $name failed to build: see $log" >&2; exit 1; }
    echo "kernel $name is not built: $here/build_kernel.sh build builds it into $built" >&2
    exit 1
fi

# One build at a time per kernel, which parallel tests and presets share.
exec 9>"$built.lock"
flock 9
if [ -f "$built/kernel" ]; then
    echo "$built/kernel"
    exit 0
fi
jobs=${HELLO_KERNEL_JOBS:-$(nproc)}
# About half a minute to unpack the source, then 5 to 8 min of one core's
# time.
echo "building kernel $name for $arch from $source_package $version" \
     "(about $(( 1 + (8 + jobs - 1) / jobs )) min at -j$jobs); its log: $log" >&2

# Out of the tree, in a folder of the source's own, so that the build knows
# the source by the relative path "..". The compiler's working folder, the
# build's, still goes into debug information as its absolute path, and some
# of that reaches the image: a vDSO compiled with -g (mips's) is linked with
# a build ID, a hash that covers its debug sections, which stays in the vDSO
# after stripping, and the kernel's own build ID covers the vDSO. The vDSO
# builds with flags of its own, which KCFLAGS does not reach: the map is
# given with the compiler itself, as CC.
rm -rf "$built.work"
work=$built.work
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"
source=$work/linux
objects=$source/build
# The recipe's GCC plugin, given with the compiler too, so that it reaches
# every compile.
plugin_option=
if [ -n "${plugin_headers:-}" ]; then
    g++ -shared -fPIC -fno-rtti -O2 -I"$plugin_headers" -o "$work/gcc-plugin.so" "$plugin" >"$log" 2>&1 ||
        { echo "cannot build kernel $name: building the GCC plugin $plugin failed; its log: $log" >&2; exit 1; }
    plugin_option=" -fplugin=$(cd "$work" && pwd)/gcc-plugin.so"
fi
make=(make -C "$source" O=build ARCH="$arch" CROSS_COMPILE="$cross"
      CC="$cc -fdebug-prefix-map=$source=/usr/src/$source_package$plugin_option"
      KBUILD_BUILD_TIMESTAMP="$timestamp" KBUILD_BUILD_USER=hello KBUILD_BUILD_HOST=hello
      KBUILD_BUILD_VERSION=1 "${variables[@]}")
failed() {
    echo "cannot build kernel $name: $*; its log: $log" >&2
    tail -n 20 "$log" | sed 's/^/  /' >&2
    exit 1
}
configure() {
    echo "unpacking $source_archive" &&
    mkdir "$source" &&
    tar -C "$source" --strip-components=1 -xf "$source_archive" || return
    for patch in ${patches[@]+"${patches[@]}"}; do
        echo "applying $patch" && patch -d "$source" -p1 <"$patch" || return
    done
    "${make[@]}" tinyconfig &&
    (cd "$objects" && ARCH=$arch CROSS_COMPILE=$cross bash ../scripts/kconfig/merge_config.sh -m \
                          .config "${fragments[@]}") &&
    "${make[@]}" olddefconfig
}
configure >"$log" 2>&1 || failed "configuring failed"

# Every option a fragment sets must have survived olddefconfig: one that
# another option's dependencies drop is a recipe that does not build what it
# says.
missing=()
while read -r line; do
    case $line in
        CONFIG_*=n) grep -q "^${line%=n}=" "$objects/.config" && missing+=("$line") ;;
        CONFIG_*=*) grep -qxF "$line" "$objects/.config" || missing+=("$line") ;;
        "# CONFIG_"*" is not set")
            option=${line#\# }
            grep -q "^${option% is not set}=" "$objects/.config" && missing+=("$line") ;;
    esac
done < <(cat "${fragments[@]}")
[ ${#missing[@]} -eq 0 ] || failed "the configuration lost ${missing[*]}"

"${make[@]}" -j"$jobs" "$(basename "$image")" >>"$log" 2>&1 || failed "make $(basename "$image") failed"
[ -f "$objects/$image" ] || failed "the build made no $image"

mkdir -p "$work/built"
cp "$objects/$image" "$work/built/kernel"
cp "$objects/.config" "$work/built/config"
echo "$source_package ${version}, recipe $name ($key)" >"$work/built/package"
mv "$log" "$work/built/build.log"
rm -rf "$built"
mv "$work/built" "$built"
echo "$built/kernel"
# The kernel is there: the tests that wait for it need not wait for the
# source and the build folder to be removed.
exec 9>&-
