#!/usr/bin/env bash
# Installs the braces benchmark's peers (picomatch, minimatch) for node into
# build-bench/braces_peers, outside the source tree: benchmark-only, nothing
# of the library or its tests needs them.
set -euo pipefail
cd "$(dirname "$0")/../.."
dest=build-bench/braces_peers
mkdir -p "$dest"
cp bench/braces_peers/package.json "$dest/"
(cd "$dest" && npm install --no-audit --no-fund --silent)
