#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the "fuzzing" preset) and runs
# them on their seed corpora: strmatch_fuzz (the matcher, the dialect, the
# set) and strmatch_ignore_fuzz (ignore files), side by side.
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
mkdir -p build-fuzzing/ignore_corpus
# The two targets side by side, each for the whole time, so that the run
# takes as long as one; a failure of either fails it.
build-fuzzing/fuzz/strmatch_ignore_fuzz -max_total_time="$seconds" -timeout=10 -max_len=4096 \
    -dict=fuzz/ignore.dict -print_final_stats=1 "$@" build-fuzzing/ignore_corpus fuzz/ignore_corpus \
    >build-fuzzing/ignore_fuzz.log 2>&1 &
ignore_fuzz=$!
status=0
build-fuzzing/fuzz/strmatch_fuzz -max_total_time="$seconds" -timeout=10 -max_len=4096 \
    -dict=fuzz/match.dict -print_final_stats=1 "$@" build-fuzzing/corpus fuzz/corpus || status=$?
wait "$ignore_fuzz" || { status=$?; cat build-fuzzing/ignore_fuzz.log; }
tail -n 12 build-fuzzing/ignore_fuzz.log
exit "$status"
