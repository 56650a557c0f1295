#!/usr/bin/env bash
# shellcheck disable=SC2016 # the backquotes in this file are the report's Markdown
# bench/report.py on small runs of its own: a filtered run's report holds
# only what the run measured (no rows or columns of dashes, no growth table
# or plot from one size), gives the run's own command to reproduce it, and
# shows the everyday times per call; a run over two sizes gets its growth
# table and plot.
# usage: bench_report.sh SOURCE_DIR PYTHON
set -euo pipefail
report=$1/bench/report.py
python=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

entry() { # name time_ns [calls]
    printf '{"name": "%s_median", "run_name": "%s", "run_type": "aggregate", "aggregate_name": "median",
      "repetitions": 3, "real_time": %s, "cpu_time": %s, "time_unit": "ns"%s},\n' \
        "$1" "$1" "$2" "$2" "${3:+, \"calls\": $3}"
}
run_json() { # entries...
    printf '{"context": {"num_cpus": 1, "mhz_per_cpu": 1000, "date": "today"}, "benchmarks": [\n'
    printf '%s' "$@"
    printf '{"name": "star_half_b/fnmatch/65536", "run_name": "star_half_b/fnmatch/65536", "error_occurred": true,
      "error_message": "gave up: one call takes over a second at n=65536"}]}\n'
}

# One size: the everyday names of one pattern and one workload at n = 65536.
run_json "$(entry 'everyday/*.txt/strmatch' 40000 4000)" "$(entry 'everyday/*.txt/compiled' 20000 4000)" \
    "$(entry star_half_b/strmatch/65536 2000)" >"$work/one.json"
"$python" "$report" "$work/one.json" "$work/one.md" "$work/one.gp" --reproduce "bench/run.sh --quick" >/dev/null
md=$work/one.md
grep -q 'Reproduce with `bench/run.sh --quick`' "$md" || fail "the filtered run's own command is not given"
! grep -q -- '--update-docs' "$md" || fail "a filtered run is reproduced with the full run's command"
grep -q 'Medians of 3 repetitions' "$md" || fail "the repetitions are not the run's"
grep -qxF '| `*.txt` | 10.0 ns | 5.0 ns |' "$md" || fail "everyday row not per call, or with columns not measured"
grep -qxF '| pattern | strmatch(i) | compiled |' "$md" || fail "everyday columns not those measured"
grep -qxF '| a^n vs * a^(n/2) b | 2.0 µs | > 1 s at n=65536 |' "$md" || fail "largest-size row wrong"
! grep -q 'Case-insensitive' "$md" || fail "a table of the folded names, which were not run"
! grep -q 'growth' "$md" || fail "a growth table from one size"
! grep -qE '^\|( [^|]+ \|)( - \|)+$' "$md" || fail "a row of dashes"
[ ! -e "$work/one.gp" ] || fail "a plot from one size"

# Two sizes: growth table and plot.
run_json "$(entry star_half_b/strmatch/4096 125)" "$(entry star_half_b/strmatch/65536 2000)" >"$work/two.json"
"$python" "$report" "$work/two.json" "$work/two.md" "$work/two.gp" --reproduce "bench/run.sh --benchmark_filter=star" \
    >/dev/null
grep -qxF '| workload | matcher | n=4096 | n=65536 | 65536 / 4096 |' "$work/two.md" ||
    fail "growth table header not of the sizes measured"
grep -qxF '| a^n vs * a^(n/2) b | strmatch | 125.0 ns | 2.0 µs | 16.0 |' "$work/two.md" || fail "growth row wrong"
grep -q "^4096 125" "$work/two.gp" || fail "the plot lacks the measured series"
! grep -q 'Everyday names' "$work/two.md" || fail "an everyday section for a run without it"
echo "benchmark report: filtered runs show what they measured"
