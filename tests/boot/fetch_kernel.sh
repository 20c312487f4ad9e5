#!/usr/bin/env bash
# Fetches a Debian kernel into the kernel cache, once, and prints where its
# image is:  fetch_kernel.sh CACHE ARCHITECTURE PACKAGE[/SUITE]
# PACKAGE is a meta package such as linux-image-arm64; the kernel is the
# image package that it depends on. apt works in a state of its own under
# CACHE (its lists and downloads for ARCHITECTURE alone), with the machine's
# sources and keys, so it checks the archive's signature and each file's hash
# as always, and the machine's package setup is left as it is. SUITE, in
# apt's own notation, takes the package from another Debian release (trixie,
# say): the machine's entries for its own release, with that one's in their
# place, are then the only sources. A kernel once fetched is used from then on; remove
# its folder to fetch the newest.
# Exits 2 when the kernel cannot be fetched (no network, say).
set -euo pipefail
cache=$1 architecture=$2 package=${3%/*} suite=
[ "$package" = "$3" ] || suite=${3##*/}
kernel_dir=$cache/${suite:+$suite/}$architecture/$package
mkdir -p "$(dirname "$kernel_dir")"

# One fetch at a time per kernel, which parallel tests share; kernels of one
# architecture are fetched side by side, each with an apt state of its own.
exec 9>"$kernel_dir.lock"
flock 9
if [ -f "$kernel_dir/kernel" ]; then
    echo "$kernel_dir/kernel"
    exit 0
fi

state=$kernel_dir.apt
mkdir -p "$state/lists/partial" "$state/cache/archives/partial"
apt=(-o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache"
     -o "APT::Architecture=$architecture" -o "APT::Architectures::=$architecture"
     -o Acquire::Languages=none -o Acquire::GzipIndexes=true)
fail() {
    echo "cannot fetch $package${suite:+ of $suite} for $architecture: $*" >&2
    exit 2
}
# The machine's entries for its own release and its updates (bookworm,
# bookworm-updates, bookworm-security: stanzas of .sources files and lines
# of .list files, as apt numbers them), naming SUITE's instead: the same
# archives, components and keys.
if [ -n "$suite" ]; then
    release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    entries=$(apt-get indextargets --format '$(RELEASE) $(SOURCESENTRY)' 'Created-By: Packages' |
              awk -v release="$release" '$1 == release || index($1, release "-") == 1 { print $2 }' |
              sort -u) || true
    [ -n "$release" ] && [ -n "$entries" ] ||
        fail "the machine's sources name no archive for its release ${release:-(unknown)}"
    parts=$state/sources.list.d
    mkdir -p "$parts"
    for entry in $entries; do
        file=${entry%:*} number=${entry##*:}
        case $file in
            *.sources) grep -v '^#' "$file" | awk -v n="$number" 'BEGIN { RS = ""; ORS = "\n\n" } NR == n' \
                           >>"$parts/machine.sources" ;;
            *) sed -n "${number}p" "$file" >>"$parts/machine.list" ;;
        esac
    done
    sed -i -E -e "s/(^|[[:space:]])$release(-[a-z]+)?\b/\1$suite\2/g" -e 's/^Types:.*/Types: deb/' "$parts"/*
    apt+=(-o "Dir::Etc::SourceList=$state/none" -o "Dir::Etc::SourceParts=$parts")
fi
apt-get -q "${apt[@]}" update >"$state/update.log" 2>&1 ||
    fail "apt-get update failed ($(tail -1 "$state/update.log"))"
image=$(apt-cache "${apt[@]}" depends "$package" 2>/dev/null |
        sed -n 's/^  Depends: \(linux-image-[^ ]*\)$/\1/p' | head -1) || true
# apt-get update ends well when it could not reach the archive: then the
# lists are empty, and its warning says why.
[ -n "$image" ] || fail "the package lists name no image that $package depends on" \
    "$(grep -E '^(W|E): ' "$state/update.log" | head -1)"

work=$(mktemp -d "$(dirname "$kernel_dir")/fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get -q "${apt[@]}" download "$image") >"$work/download.log" 2>&1 ||
    fail "apt-get download $image failed ($(tail -1 "$work/download.log"))"
deb=$(echo "$work"/*.deb)
dpkg-deb --fsys-tarfile "$deb" | tar -C "$work" -x --wildcards './boot/vmlinu*'
mkdir -p "$work/kernel_dir"
mv "$work"/boot/vmlinu* "$work/kernel_dir/kernel"
basename "$deb" >"$work/kernel_dir/package"
rm -rf "$kernel_dir"
mv "$work/kernel_dir" "$kernel_dir"
# The lists are read again for the next fetch: keep only the kernels.
rm -rf "$state"
echo "$kernel_dir/kernel"
