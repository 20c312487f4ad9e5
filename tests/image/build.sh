#!/usr/bin/env bash
# Builds the image as its users do, for the tests that read and run it.
set -euo pipefail
build=$1
source "$(dirname "$0")/common.sh"
skip_unless_podman_as_root
cmake --build "$build" --target image --parallel 9
