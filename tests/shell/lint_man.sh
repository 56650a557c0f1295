#!/usr/bin/env bash
# Renders each man page with every groff warning on; any warning fails.
set -euo pipefail
status=0
for page in "$@"; do
    warnings=$(groff -ww -b -z -man -Tutf8 "$page" 2>&1)
    if [ -n "$warnings" ]; then
        printf '%s:\n%s\n' "$page" "$warnings"
        status=1
    fi
done
exit $status
