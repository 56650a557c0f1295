#!/usr/bin/env bash
# Runs the benchmark and renders its results into build-bench/results/:
#   benchmark.json  the raw Google Benchmark output (medians of repetitions)
#   benchmark.md    every table, as Markdown
#   scaling.svg     time per call against n, log-log, per adversarial workload
# With --update-docs the three are then copied into docs/, which the README
# shows; a run filtered to some benchmarks is refused there, since it would
# leave the published tables nearly empty. A full run takes about 25 minutes.
# A filtered run's report holds only what it measured, and no plot unless
# some series has two sizes or more.
#
# --quick is the short run, a minute or two: the everyday names and every
# adversarial workload at n = 65536 (the README's three tables, with no
# growth table or plot), 3 repetitions instead of 9.
#
# Google Benchmark as Debian packages it prints "Library was built as
# DEBUG": the benchmark library itself is built without NDEBUG. The timed
# loops are inline in strmatch_bench, which is built Release here, so the
# times are not those of a debug build.
#
# The run is pinned to one core, and built with as many jobs as there are
# cores: BENCH_CPU and BENCH_JOBS choose otherwise (bench/settings.sh says
# how; bench/set_run.sh takes the same).
#
# Usage: bench/run.sh [--update-docs | --quick] [extra Google Benchmark flags, e.g. --benchmark_filter=everyday]
# Under sh (dash), which has neither arrays nor pipefail, start again in bash.
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
cd "$(dirname "$0")/.."

update_docs=0
quick=0
repetitions=9
flags=()
for arg in "$@"; do
    case $arg in
    --update-docs) update_docs=1 ;;
    --quick) quick=1 ;;
    --benchmark_filter=*)
        flags+=("$arg")
        filtered=1
        ;;
    *) flags+=("$arg") ;;
    esac
done
if [ "$quick" -eq 1 ]; then
    if [ "${filtered:-0}" -eq 1 ]; then
        echo "bench/run.sh: --quick is a filter of its own; give either, not both" >&2
        exit 2
    fi
    flags=('--benchmark_filter=^(folded_)?everyday/|/65536$' "${flags[@]}")
    repetitions=3
    filtered=1
fi
if [ "$update_docs" -eq 1 ] && [ "${filtered:-0}" -eq 1 ]; then
    echo "bench/run.sh: --update-docs needs a full run, not a filtered one" >&2
    exit 2
fi
if [ "${filtered:-0}" -eq 1 ]; then
    reproduce="bench/run.sh$(printf ' %q' "$@")"
else
    reproduce="bench/run.sh --update-docs"
fi

sh tools/install-deps --bench
. bench/settings.sh

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSTRMATCH_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$jobs" --target strmatch_bench

# One core, many short repetitions run in random order so that a slow spell
# of the machine spreads over all matchers; the medians are what the report
# uses.
out=build-bench/results
mkdir -p "$out"
echo "(a \"Library was built as DEBUG\" line below is about Debian's Google Benchmark, not this build: see bench/run.sh)"
"${pin[@]}" build-bench/bench/strmatch_bench \
    --benchmark_repetitions=$repetitions --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.05 \
    --benchmark_out="$out/benchmark.json" --benchmark_out_format=json "${flags[@]}"

rm -f "$out/scaling.gp" "$out/scaling.svg"
python3 bench/report.py "$out/benchmark.json" "$out/benchmark.md" "$out/scaling.gp" --reproduce "$reproduce"
if [ -f "$out/scaling.gp" ]; then
    gnuplot "$out/scaling.gp" >"$out/scaling.svg"
    rm "$out/scaling.gp"
    echo "wrote $out/benchmark.json, $out/benchmark.md and $out/scaling.svg"
else
    echo "wrote $out/benchmark.json and $out/benchmark.md"
fi

if [ "$update_docs" -eq 1 ]; then
    cp "$out/benchmark.json" "$out/benchmark.md" "$out/scaling.svg" docs/
    echo "copied them into docs/"
fi
