#!/usr/bin/env bash
# The kernel case driver runs as a kernel's first process with no loader
# beside it, and on kernels of 16K and 64K pages, which refuse a segment
# aligned to less than their page: no interpreter, every LOAD segment aligned
# to at least 64 KiB.
# Usage: elf_shape.sh READELF DRIVER
set -euo pipefail
readelf=$1
driver=$2
headers=$("$readelf" -lW "$driver")
if grep -q 'INTERP' <<<"$headers"; then
    echo "$driver names a program interpreter: it is not static"
    exit 1
fi
loads=$(awk '$1 == "LOAD" { print $NF }' <<<"$headers")
if [ -z "$loads" ]; then
    echo "$driver has no LOAD segment:"
    echo "$headers"
    exit 1
fi
for align in $loads; do
    if (( align < 0x10000 )); then
        echo "$driver has a LOAD segment aligned to $align, under 64 KiB:"
        echo "$headers"
        exit 1
    fi
done
echo "static; LOAD segments aligned to: $(tr '\n' ' ' <<<"$loads")"
