#!/usr/bin/env bash
# Runs the benchmark and renders its results into build-bench/results/:
#   benchmark.json  the raw Google Benchmark output (medians of repetitions)
#   benchmark.md    every table, as Markdown
#   scaling.svg     time per call against n, log-log, per adversarial workload
# With --update-docs the three are then copied into docs/, which the README
# shows; a run filtered to some benchmarks is refused there, since it would
# leave the published tables nearly empty. A full run takes about 25 minutes.
#
# Usage: bench/run.sh [--update-docs] [extra Google Benchmark flags, e.g. --benchmark_filter=everyday]
set -euo pipefail
cd "$(dirname "$0")/.."

update_docs=0
flags=()
for arg in "$@"; do
    case $arg in
    --update-docs) update_docs=1 ;;
    --benchmark_filter=*)
        flags+=("$arg")
        filtered=1
        ;;
    *) flags+=("$arg") ;;
    esac
done
if [ "$update_docs" -eq 1 ] && [ "${filtered:-0}" -eq 1 ]; then
    echo "bench/run.sh: --update-docs needs a full run, not a filtered one" >&2
    exit 2
fi

sh tools/install-deps --bench

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSTRMATCH_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target strmatch_bench

# One core, many short repetitions run in random order so that a slow spell
# of the machine spreads over all matchers; the medians are what the report
# uses.
out=build-bench/results
mkdir -p "$out"
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$(($(nproc) - 1))")
"${pin[@]}" build-bench/bench/strmatch_bench \
    --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.05 \
    --benchmark_out="$out/benchmark.json" --benchmark_out_format=json "${flags[@]}"

python3 bench/report.py "$out/benchmark.json" "$out/benchmark.md" "$out/scaling.gp"
gnuplot "$out/scaling.gp" >"$out/scaling.svg"
rm "$out/scaling.gp"
echo "wrote $out/benchmark.json, $out/benchmark.md and $out/scaling.svg"

if [ "$update_docs" -eq 1 ]; then
    cp "$out/benchmark.json" "$out/benchmark.md" "$out/scaling.svg" docs/
    echo "copied them into docs/"
fi
