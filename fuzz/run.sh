#!/usr/bin/env bash
# Builds the libFuzzer target with clang (the "fuzzing" preset) and runs it on
# the seed corpus.
# usage: fuzz/run.sh [SECONDS] [more libFuzzer flags]
#   (default 60 seconds; new inputs go to build-fuzzing/corpus)
#   FUZZ_JOBS=N builds with N jobs (default: the cores this shell may use)
# Under sh (dash), which has neither arrays nor pipefail, start again in bash.
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
cmake --preset fuzzing >/dev/null
cmake --build --preset fuzzing -j "${FUZZ_JOBS:-$(nproc)}"
mkdir -p build-fuzzing/corpus
build-fuzzing/fuzz/strmatch_fuzz -max_total_time="$seconds" -timeout=10 -max_len=4096 \
    -dict=fuzz/match.dict -print_final_stats=1 "$@" build-fuzzing/corpus fuzz/corpus
