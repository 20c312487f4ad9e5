#!/usr/bin/env bash
# Checks the built initramfs: a gzip'd newc cpio holding /init alone, the
# stripped program (no symbol table, and the bytes of the built program as
# this test strips it), mode 0755, owned by root and dated at the epoch; and
# the same bytes when packed again from a copy of the program that has
# another mode, time and folder, as a later build would.
#   initramfs.sh ARCHIVE PROGRAM STRIP READELF PACK_SCRIPT
set -euo pipefail
archive=$1 built=$2 strip=$3 readelf=$4 pack=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
command -v cpio >/dev/null || { echo "SKIP: cpio is not installed (Debian package cpio)"; exit 77; }

# gzip's header: no file name and no time stamp (bytes 3 and 4-7).
read -r -a header < <(od -An -tx1 -N8 "$archive")
[ "${header[0]}${header[1]}" = 1f8b ] || fail "$archive is not gzip'd"
[ $((0x${header[3]} & 0x08)) -eq 0 ] || fail "gzip's header names a file"
[ "${header[*]:4:4}" = "00 00 00 00" ] || fail "gzip's header holds a time: ${header[*]:4:4}"

gzip -dc "$archive" >"$work/archive.cpio"
[ "$(head -c 6 "$work/archive.cpio")" = 070701 ] || fail "the archive is not newc cpio"
listing=$(cpio -itv --numeric-uid-gid --quiet <"$work/archive.cpio")
echo "$listing"
read -r mode links uid gid size month day year name extra <<<"$listing"
[ "$(wc -l <<<"$listing")" -eq 1 ] || fail "the archive holds more than /init"
[ "$name" = init ] && [ -z "${extra:-}" ] || fail "its one entry is '$name $extra', not init"
[ "$mode" = -rwxr-xr-x ] || fail "init's mode is $mode, not -rwxr-xr-x"
[ "$uid:$gid" = 0:0 ] || fail "init is owned by $uid:$gid, not root"
[ "$month $day $year" = "Jan 1 1970" ] || fail "init is dated $month $day $year, not at the epoch"
[ "$links" = 1 ] || fail "init has $links links"
(cd "$work" && cpio -i --quiet --to-stdout init <archive.cpio >init)
symbols() { "$readelf" -S --wide "$1" | grep -c '[.]symtab' || true; }
[ "$(symbols "$built")" -ne 0 ] || fail "the built program $built has no symbol table for strip to remove"
[ "$(symbols "$work/init")" -eq 0 ] || fail "init has a symbol table: it is not stripped"
program=$work/stripped
"$strip" -o "$program" "$built"
cmp "$work/init" "$program" || fail "init is not the built program as $strip strips it"

mkdir "$work/elsewhere"
cp "$program" "$work/elsewhere/program"
chmod 0700 "$work/elsewhere/program"
touch -d '2001-02-03 04:05:06' "$work/elsewhere/program"
sleep 1
bash "$pack" "$work/again.cpio.gz" init="$work/elsewhere/program"
cmp "$archive" "$work/again.cpio.gz" || fail "packing it again gave other bytes"
