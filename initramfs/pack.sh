#!/usr/bin/env bash
# Packs files into a gzip'd newc cpio archive, the form the kernel unpacks as
# its initial root file system:  pack.sh OUTPUT NAME=FILE...
# Each FILE becomes /NAME, mode 0755, owned by root, dated at
# SOURCE_DATE_EPOCH (0 unless set), so that the same files give the same
# bytes whoever builds them and when. No root is needed: cpio writes the
# owner it is told. /dev/console is not here (cpio cannot write a device
# node without making one); the kernel's own built-in initramfs, which it
# unpacks first, has it.
set -euo pipefail
output=$1
shift
stage=$(mktemp -d "$output.XXXXXX")
trap 'rm -rf "$stage"' EXIT

names=()
for entry in "$@"; do
    name=${entry%%=*} file=${entry#*=}
    install -m 0755 "$file" "$stage/$name"
    touch -h -d "@${SOURCE_DATE_EPOCH:-0}" "$stage/$name"
    names+=("$name")
done
(cd "$stage" && printf '%s\n' "${names[@]}" | LC_ALL=C sort |
    cpio --quiet -o -H newc --owner=0:0 --reproducible) | gzip -n -9 >"$stage/archive"
mv "$stage/archive" "$output"
