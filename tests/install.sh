#!/usr/bin/env bash
# Installs a build into a temporary prefix, and stages one under DESTDIR, as a
# packager would; the installed program must run.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" --strip >/dev/null
installed=$(cd "$work/prefix" && find . ! -type d | sort)
expected=$'./bin/hello\n./share/man/man1/hello.1'
if [ "$installed" != "$expected" ]; then
    printf 'installed:\n%s\nexpected:\n%s\n' "$installed" "$expected"
    exit 1
fi
"$work/prefix/bin/hello" >"$work/output"
printf 'Hello, World!\n' | cmp - "$work/output"
if readelf -S "$work/prefix/bin/hello" | grep -q '\.symtab'; then
    echo "the installed program still has its symbol table"
    exit 1
fi

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr --strip >/dev/null
test -x "$work/stage/usr/bin/hello"
test -f "$work/stage/usr/share/man/man1/hello.1"
