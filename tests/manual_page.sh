#!/usr/bin/env bash
# Renders the manual page and fails on any warning groff gives.
set -euo pipefail
page=$1
source "$(dirname "$0")/environment.sh"
skip_unless_tools groff-base groff
warnings=$(groff -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings"
    exit 1
fi
# The rendered page names the program and states its exit statuses.
text=$(groff -man -Tascii -P-cbou "$page" 2>&1)
for expected in "hello - write a greeting" "Hello, World!" "EXIT STATUS" "SIGPIPE"; do
    grep -qF -- "$expected" <<<"$text" || { echo "the page lacks: $expected"; exit 1; }
done
