#!/usr/bin/env bash
# The sources follow the REUSE convention: `reuse lint` finds the copyright
# and licence of every file, and a licence text for every licence named. So
# that the check is seen to bite, a copy of the sources with one file that
# names a licence whose text is missing must fail it, naming that licence.
# usage: reuse.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(realpath "$1") build=$(realpath "$2")
if ! command -v reuse >/dev/null; then
    echo "skipped: reuse is missing (Debian package reuse)"
    exit 77
fi
work=$(mktemp -d "$build/reuse.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# The sources without any build folder in them, which hold what the build
# made and fetched.
copy_sources() {
    mkdir "$1"
    tar -C "$source_dir" --exclude=./build --exclude=./.git --exclude="./${build#"$source_dir"/}" -cf - . |
        tar -C "$1" -xf -
}

reuse --version
# In a git checkout reuse leaves out what git ignores (the build folders);
# sources from an archive are checked in a copy without them.
if [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$source_dir" ]; then
    checked=$source_dir
else
    checked=$work/sources
    copy_sources "$checked"
fi
if ! reuse --root "$checked" lint >"$work/lint"; then
    cat "$work/lint"
    echo "reuse lint fails on the sources"
    failures=$((failures + 1))
fi
grep -E 'licen[cs]e information|compliant' "$work/lint" || true

copy_sources "$work/copy"
# (The tag is spelt in two halves, or reuse would read it here, in this file.)
printf '// SPDX-%s: GPL-2.0-only\n' License-Identifier >"$work/copy/stray.cpp"
if reuse --root "$work/copy" lint >"$work/lint"; then
    echo "reuse lint passes a file whose licence text is missing"
    failures=$((failures + 1))
elif ! grep -q 'Missing licenses: GPL-2.0-only' "$work/lint"; then
    cat "$work/lint"
    echo "reuse lint fails the copy, but not for GPL-2.0-only's missing text"
    failures=$((failures + 1))
else
    echo "a copy with a file under GPL-2.0-only, whose text is missing: $(grep 'Missing licenses' "$work/lint")"
fi
exit $((failures > 0))
