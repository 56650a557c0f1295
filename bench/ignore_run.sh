#!/usr/bin/env bash
# The ignore-rule benchmark: makes the workload from this machine's ignore
# files and paths (bench/ignore_workload.py), sets up the peers that live
# outside this process (git, node with the npm package `ignore`, Debian's
# python3-pathspec; installed here, for the benchmark only), then runs, in
# interleaved repetitions, each pinned to a core of its own:
#   strmatch_ignore_engine_bench (strmatch_ignore_path, the loop over the same
#   patterns, RE2::Set with the same translation; the build),
#   git check-ignore --no-index --stdin, node + ignore, python3 + pathspec,
# all on the same N rules (one file at the top) and the same paths: every
# K-th path of the workload, about SAMPLE of them (the slower peers take
# milliseconds a path), the folders of the whole tree on disk for git.
# Writes build-bench/ignore-results/: ignore_bench.json (Google Benchmark's
# output), peers.tsv (every repetition of every peer), ignore_bench.md (the
# medians as the README's table).
#
# usage: bench/ignore_run.sh
#   N=5000 rules; REPS=3 repetitions; SAMPLE=10000 paths; BENCH_CPU and
#   BENCH_JOBS as for bench/run.sh (bench/settings.sh): strmatch's side runs
#   on BENCH_CPU, the peers on BENCH_PEER_CPU (default: the core before
#   BENCH_CPU among those this shell may use).
if [ -z "${BASH_VERSION:-}" ]; then exec bash "$0" "$@"; fi
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/settings.sh
read -r -a cpus <<<"$allowed"
peer_cpu=${BENCH_PEER_CPU:-${cpus[$((${#cpus[@]} > 1 ? ${#cpus[@]} - 2 : 0))]}}
[ "$peer_cpu" != "$bench_cpu" ] || [ "${#cpus[@]}" -eq 1 ] || echo "$0: the peers share core $bench_cpu" >&2

n=${N:-5000}
reps=${REPS:-3}
out=build-bench/ignore-results
work=build-bench/ignore-workload
peers=build-bench/ignore-peers
mkdir -p "$out" "$peers"

sh tools/install-deps --bench
# The peers are the benchmark's own, never the library's or its tests'.
missing=""
command -v node >/dev/null || missing="$missing nodejs"
command -v npm >/dev/null || missing="$missing npm"
command -v git >/dev/null || missing="$missing git"
# Debian's pathspec is the system Python's, whatever python3 comes first on PATH
/usr/bin/python3 -c 'import pathspec' 2>/dev/null || missing="$missing python3-pathspec"
[ -z "$missing" ] || apt-get install -y --no-install-recommends $missing >/dev/null
[ -d "$peers/node_modules/ignore" ] || npm install --silent --prefix "$peers" ignore@7 >/dev/null

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSTRMATCH_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$jobs" --target strmatch_ignore_engine_bench strmatch-filter >/dev/null

[ -s "$work/summary.txt" ] || python3 bench/ignore_workload.py --out "$work"
head -n "$n" "$work/rules.txt" >"$peers/rules.txt"
# git finds folders on disk: the scratch repository holds the tree's folders
# (files need not exist: git then takes them for files, as they are).
repo=$peers/git
[ -d "$repo/.git" ] || git init -q "$repo"
(cd "$repo" && grep '/$' "../../ignore-workload/paths.txt" | xargs -d '\n' mkdir -p)
cp "$peers/rules.txt" "$repo/.gitignore"
# The sample, as a workload of its own for strmatch_ignore_engine_bench.
sample=$peers/workload
mkdir -p "$sample"
every=$(( ($(wc -l <"$work/paths.txt") + ${SAMPLE:-10000} - 1) / ${SAMPLE:-10000} ))
awk -v k="$every" 'NR % k == 1' "$work/paths.txt" >"$sample/paths.txt"
cp "$work/rules.txt" "$sample/rules.txt" # all of them: the build is also timed at 50,000
cp "$work/files.tsv" "$sample/files.tsv"
rm -rf "$sample/files" && cp -r "$work/files" "$sample/files"
sed 's|/$||' "$sample/paths.txt" >"$peers/paths-plain.txt"
paths=$(wc -l <"$sample/paths.txt")

pin() { if command -v taskset >/dev/null; then taskset -c "$1" "${@:2}"; else "${@:2}"; fi; }
cores=("$bench_cpu" "$peer_cpu")

: >"$out/peers.tsv"
json_parts=()
for rep in $(seq 1 "$reps"); do
    # this process's side, on one core
    STRMATCH_IGNORE_WORKLOAD=$sample pin "${cores[0]}" build-bench/bench/strmatch_ignore_engine_bench --benchmark_min_time=0.2 \
        --benchmark_filter="ignore_(flat|build)/.*/$n\$|ignore_build/$n\$|ignore_build/50000|ignore_nested" \
        --benchmark_out="$out/ignore_bench.$rep.json" --benchmark_out_format=json >/dev/null
    json_parts+=("$out/ignore_bench.$rep.json")
    # the peers, on the other
    start=$(date +%s%N)
    git_ignored=$(cd "$repo" && pin "${cores[1]}" git check-ignore --no-index --stdin <"../paths-plain.txt" | wc -l)
    git_ns=$(( ($(date +%s%N) - start) / paths ))
    printf 'git\t%s\t%s\t%s\n' "$rep" "$git_ns" "$git_ignored" >>"$out/peers.tsv"
    read -r node_ns node_ignored < <(NODE_PATH="$peers/node_modules" pin "${cores[1]}" node bench/ignore_peers.js \
        "$peers/rules.txt" "$sample/paths.txt")
    printf 'node-ignore\t%s\t%s\t%s\n' "$rep" "$node_ns" "$node_ignored" >>"$out/peers.tsv"
    read -r py_ns py_ignored < <(pin "${cores[1]}" /usr/bin/python3 bench/ignore_peers.py "$peers/rules.txt" "$sample/paths.txt")
    printf 'pathspec\t%s\t%s\t%s\n' "$rep" "$py_ns" "$py_ignored" >>"$out/peers.tsv"
done
# strmatch's own verdict count, for the agreement column, and the paths on
# which git and strmatch disagree (there should be none)
ours=$(build-bench/strmatch-filter --ignore "$peers/rules.txt" -v -c <"$sample/paths.txt" || true)
(cd "$repo" && tr '\n' '\0' <"../paths-plain.txt" | git check-ignore --no-index -z --stdin) | tr '\0' '\n' |
    sort >"$peers/git-ignored.txt"
build-bench/strmatch-filter --ignore "$peers/rules.txt" -v <"$sample/paths.txt" | sed 's|/$||' | sort >"$peers/ignored.txt"
diff "$peers/git-ignored.txt" "$peers/ignored.txt" >"$out/differences-from-git.txt" || true
echo "paths where git and strmatch differ: $(grep -c '^[<>]' "$out/differences-from-git.txt" || true)" >&2
python3 bench/ignore_report.py "$out/peers.tsv" "$ours" "$n" "$(cat "$work/summary.txt")" \
    "$out/differences-from-git.txt" "${json_parts[@]}" \
    >"$out/ignore_bench.md"
cat "$out/ignore_bench.md"
