#!/usr/bin/env bash
# Runs the pattern set's benchmark and renders its tables into
# build-bench/set-results/: set_bench.json (the raw Google Benchmark output,
# medians of 5 repetitions) and set_bench.md (the tables of the README).
# A full run takes about ten minutes.
#
# Usage: bench/set_run.sh [extra Google Benchmark flags]
#   BENCH_CPU=N pins the run to core N, BENCH_JOBS=N builds with N jobs, as
#   for bench/run.sh (bench/settings.sh has the defaults; CORE and JOBS, the
#   names taken before, still work).
# Under sh (dash), which has neither arrays nor pipefail, start again in bash.
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
cd "$(dirname "$0")/.."

sh tools/install-deps --bench
. bench/settings.sh

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSTRMATCH_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$jobs" --target strmatch_set_bench

out=build-bench/set-results
mkdir -p "$out"
"${pin[@]}" build-bench/bench/strmatch_set_bench \
    --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.1 \
    --benchmark_out="$out/set_bench.json" --benchmark_out_format=json "$@"

python3 bench/set_report.py "$out/set_bench.json" >"$out/set_bench.md"
echo "wrote $out/set_bench.json and $out/set_bench.md"
