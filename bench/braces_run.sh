#!/usr/bin/env bash
# The braces benchmark (bench/braces_bench.cpp) and its node peers
# (picomatch, minimatch: bench/braces_peers, installed by its setup.sh on
# first use) on one pinned core, rendered into build-bench/results/braces.md
# with the raw Google Benchmark output beside it (braces.json) and the
# peers' lines (braces_peers.txt). A run takes about five minutes; the 10^4
# alternatives at 64 KiB are the longest single calls (seconds each).
#
# Usage: bench/braces_run.sh [extra Google Benchmark flags]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/settings.sh

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSTRMATCH_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$jobs" --target strmatch_braces_bench
[ -d build-bench/braces_peers/node_modules/picomatch ] || bench/braces_peers/setup.sh

out=build-bench/results
mkdir -p "$out"
bench=build-bench/bench/strmatch_braces_bench
"${pin[@]}" "$bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.05 \
    --benchmark_out="$out/braces.json" --benchmark_out_format=json "$@"
"$bench" --names | NODE_PATH=build-bench/braces_peers/node_modules "${pin[@]}" node bench/braces_peers/peers.js \
    >"$out/braces_peers.txt"
"$bench" --counts >"$out/braces_counts.txt"
python3 bench/braces_report.py "$out/braces.json" "$out/braces_peers.txt" "$out/braces_counts.txt" >"$out/braces.md"
echo "wrote $out/braces.md"
