#!/usr/bin/env python3
"""Debian's python3-pathspec on the workload: ignore_peers.py RULES PATHS

Prints "ns_per_path ignored_count". Paths of folders end with '/', which is
how pathspec tells folders."""
import sys
import time

import pathspec


def main():
    with open(sys.argv[1], "rb") as f:
        rules = f.read().decode("latin-1").splitlines()
    with open(sys.argv[2], "rb") as f:
        paths = [p for p in f.read().decode("latin-1").split("\n") if p]
    spec = pathspec.GitIgnoreSpec.from_lines(rules)
    ignored = sum(1 for p in paths if spec.match_file(p))  # the verdicts
    start = time.perf_counter_ns()
    for p in paths:
        spec.match_file(p)
    ns = (time.perf_counter_ns() - start) / len(paths)
    print("%.1f %d" % (ns, ignored))


if __name__ == "__main__":
    main()
