#!/usr/bin/env bash
# Builds the libFuzzer target with clang and runs it on the seed corpus.
# usage: fuzz/run.sh [SECONDS]   (default 60; new inputs go to build-fuzz/corpus)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRMATCH_BUILD_FUZZER=ON \
    -DSTRMATCH_BUILD_TESTS=OFF -DSTRMATCH_BUILD_BENCHMARK=OFF >/dev/null
cmake --build build-fuzz --target strmatch_fuzz -j "$(nproc)"
mkdir -p build-fuzz/corpus
build-fuzz/fuzz/strmatch_fuzz -max_total_time="$seconds" -timeout=10 -max_len=4096 \
    -dict=fuzz/match.dict -print_final_stats=1 build-fuzz/corpus fuzz/corpus
