#!/usr/bin/env bash
# Makes the ignore-rule workload that strmatch_ignore_bench
# (bench/ignore_bench.cpp) reads, when it is not made yet: the one workload
# of bench/ignore_workload.py, which the ignore engine's benchmark
# (bench/ignore_run.sh) reads too, in build-bench/ignore-workload/ (the
# machine's ignore files at their folders, a flat list of rules, the paths
# of the trees that hold them and of /usr). PATHS=N asks for N paths
# (default 150000) and makes it again. Nothing of it is committed: each
# machine makes its own.
#
# Usage: bench/ignore_data.sh
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-bench/ignore-workload
if [ -n "${PATHS:-}" ] || [ ! -s "$out/summary.txt" ]; then
    python3 bench/ignore_workload.py --out "$out" ${PATHS:+--paths "$PATHS"}
fi
cat "$out/summary.txt"
