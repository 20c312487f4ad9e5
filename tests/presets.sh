#!/usr/bin/env bash
# Each port's presets live in its processor's folder beside its toolchain
# file, named after it, and CMakePresets.json includes them: every toolchain
# file has a configure, build, test and workflow preset of its name, built
# with that toolchain file, or scripts/test-all would pass over the port.
#   presets.sh SOURCE_DIR
set -euo pipefail
cd "$1"
# The presets of one kind, by name, as CMake lists them.
listed() {
    local output
    if ! output=$("$@" 2>&1); then
        echo "$* fails: $output"
        exit 1
    fi
    sed -n 's/^  "\([^"]*\)".*$/\1/p' <<<"$output"
}
configure=$(listed cmake --list-presets) || { echo "$configure"; exit 1; }
build=$(listed cmake --build --list-presets) || { echo "$build"; exit 1; }
test=$(listed ctest --list-presets) || { echo "$test"; exit 1; }
workflow=$(listed cmake --workflow --list-presets) || { echo "$workflow"; exit 1; }
failures=0
for toolchain in $(grep -l '^set(HELLO_DEBIAN_PACKAGES ' runtime/arch/*/*.cmake); do
    name=$(basename "$toolchain" .cmake)
    for kind in configure build test workflow; do
        if ! grep -qx -- "$name" <<<"${!kind}"; then
            echo "$toolchain: no $kind preset $name (is $(dirname "$toolchain")/$name.presets.json included from CMakePresets.json?)"
            failures=$((failures + 1))
        fi
    done
    if ! grep -qF "\"\${sourceDir}/$toolchain\"" "$(dirname "$toolchain")/$name.presets.json" 2>/dev/null; then
        echo "$toolchain: its preset does not build with it"
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
