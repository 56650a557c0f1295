#!/usr/bin/env bash
# Runs the benchmark and renders its results:
#   docs/benchmark.json  the raw Google Benchmark output (medians of repetitions)
#   docs/benchmark.md    the everyday table and the figures, as Markdown
#   docs/scaling.svg     time per call against n, log-log, per adversarial workload
# Usage: bench/run.sh [extra Google Benchmark flags, e.g. --benchmark_filter=everyday]
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v gnuplot >/dev/null || need+=(gnuplot-nox)
command -v python3 >/dev/null || need+=(python3)
dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q 'install ok installed' || need+=(libbenchmark-dev)
if [ ${#need[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing: ${need[*]}; install them (apt-get install ${need[*]}) or run as root" >&2
        exit 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSTRMATCH_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target strmatch_bench

# One core, many short repetitions run in random order so that a slow spell
# of the machine spreads over all matchers; the medians are what the report
# uses.
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$(($(nproc) - 1))")
mkdir -p docs
"${pin[@]}" build-bench/bench/strmatch_bench \
    --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.05 \
    --benchmark_out=docs/benchmark.json --benchmark_out_format=json "$@"

python3 bench/report.py docs/benchmark.json docs/benchmark.md docs/scaling.gp
gnuplot docs/scaling.gp > docs/scaling.svg
rm docs/scaling.gp
echo "wrote docs/benchmark.json, docs/benchmark.md and docs/scaling.svg"
