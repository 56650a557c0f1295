#!/usr/bin/env bash
# Runs the dialect's benchmark on real names and paths (bench/dialect_corpus.cpp)
# and writes its tables to build-bench/dialect-results/dialect.md. The
# corpora are made from this machine's files by bench/corpus.sh, so each
# row's hit rate is printed beside its times. A run takes a minute or two.
#
# Usage: bench/dialect_run.sh [REPETITIONS]
#   BENCH_CPU=N pins the run to core N, BENCH_JOBS=N builds with N jobs, as
#   for bench/run.sh (bench/settings.sh has the defaults).
# Under sh (dash), which has neither arrays nor pipefail, start again in bash.
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
cd "$(dirname "$0")/.."

. bench/settings.sh

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSTRMATCH_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$jobs" --target strmatch_dialect_bench

out=build-bench/dialect-results
sh bench/corpus.sh "$out"
"${pin[@]}" build-bench/bench/strmatch_dialect_bench "$out/names.txt" "$out/paths.txt" "${1:-15}" |
    tee "$out/dialect.md"
echo "wrote $out/dialect.md"
