#!/usr/bin/env python3
"""Renders bench/ignore_run.sh's results as the README's table: medians of
the repetitions, per path, with each peer's ratio to strmatch_ignore_path.

usage: ignore_report.py PEERS_TSV OUR_IGNORED_COUNT N SUMMARY DIFF JSON...
(DIFF: the diff of git's ignored paths against strmatch's)"""
import collections
import json
import statistics
import sys


def main():
    peers_tsv, ours, n, summary, diff = sys.argv[1:6]
    times = collections.defaultdict(list)
    sample = 0
    for part in sys.argv[6:]:
        with open(part) as f:
            for b in json.load(f)["benchmarks"]:
                if "per_path" in b:
                    times[b["name"]].append(b["per_path"] * 1e9)
                    sample = int(b["paths"])
                elif "per_rule" in b:
                    times[b["name"]].append(b["per_rule"] * 1e9)
    counts = {}
    with open(peers_tsv) as f:
        for line in f:
            name, _, ns, ignored = line.split("\t")
            times[name].append(float(ns))
            counts[name] = int(ignored)
    med = {k: statistics.median(v) for k, v in times.items()}
    ours_ns = med.get("ignore_flat/strmatch/%s" % n)
    with open(diff) as f:
        differences = sum(1 for line in f if line[:1] in "<>")
    lines = summary.splitlines()
    print("%s rules (one file at the top) against %d paths, every so many of the workload's; the workload: %s; %s"
          % (n, sample, lines[0] if lines else "", lines[1] if len(lines) > 1 else ""))
    print("Paths on which strmatch and git differ: %d. The ignored-paths column is each matcher's count." % differences)
    print()
    print("| matcher | per path | strmatch is faster by | ignored paths |")
    print("|---|---:|---:|---:|")

    def row(label, key, count=""):
        if key not in med:
            return
        ratio = med[key] / ours_ns if ours_ns else float("nan")
        print("| %s | %s | %s | %s |" % (label, fmt(med[key]), ("%.2gx" % ratio) if ratio < 10 else "%.0fx" % ratio, count))

    row("`strmatch_ignore_path`", "ignore_flat/strmatch/%s" % n, ours)
    row("loop over the same patterns", "ignore_flat/loop/%s" % n)
    row("RE2::Set, same translation", "ignore_flat/re2_set/%s" % n)
    row("`git check-ignore --no-index --stdin`", "git", counts.get("git", ""))
    row("node + npm `ignore` 7", "node-ignore", counts.get("node-ignore", ""))
    row("python3-pathspec `GitIgnoreSpec`", "pathspec", counts.get("pathspec", ""))
    print()
    print("| nested: the real files at their own folders | per path |")
    print("|---|---:|")
    for label, key in (("`strmatch_ignore_path`", "ignore_nested/strmatch/0"), ("loop", "ignore_nested/loop/0"),
                       ("RE2::Set", "ignore_nested/re2_set/0")):
        if key in med:
            print("| %s | %s |" % (label, fmt(med[key])))
    print()
    print("| add + build, per rule | N = %s | N = 50000 |" % n)
    print("|---|---:|---:|")
    print("| `strmatch_ignore_add` + `_build` | %s | %s |" % (fmt(med.get("ignore_build/%s" % n, float("nan"))),
                                                          fmt(med.get("ignore_build/50000", float("nan")))))


def fmt(ns):
    return "%.0f ns" % ns if ns < 1000 else "%.2f us" % (ns / 1000)


if __name__ == "__main__":
    main()
