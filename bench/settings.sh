# Sourced by bench/run.sh and bench/set_run.sh (bash): the variables both
# take, read once here so that the two cannot drift apart.
#   BENCH_CPU=N   the core the run is pinned to; by default the last core of
#                 the set this shell may run on (its affinity, as taskset or
#                 a container leaves it), not the machine's last one, which
#                 may be outside that set
#   BENCH_JOBS=N  the build's jobs; by default as many as the cores of that
#                 set (nproc counts them)
# CORE and JOBS, the names bench/set_run.sh took before 1.3.0, still work.
# Sets `pin` to the taskset command (empty without taskset) and `jobs`.

allowed_cpus() { python3 -c 'import os; print(" ".join(map(str, sorted(os.sched_getaffinity(0)))))'; }

bench_cpu=${BENCH_CPU:-${CORE:-}}
allowed=$(allowed_cpus)
if [ -z "$bench_cpu" ]; then
    bench_cpu=${allowed##* }
elif ! grep -qw -- "$bench_cpu" <<<"$allowed"; then
    echo "$0: BENCH_CPU=$bench_cpu is not a core this shell may run on (those are: $allowed)" >&2
    exit 2
fi
jobs=${BENCH_JOBS:-${JOBS:-$(nproc)}}
pin=()
if command -v taskset >/dev/null; then
    pin=(taskset -c "$bench_cpu")
else
    echo "$0: taskset not found (util-linux): the run is not pinned" >&2
fi
