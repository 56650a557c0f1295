#!/usr/bin/env python3
"""Turns strmatch_set_bench's JSON output into Markdown tables: per mix, the
median time per name of each matcher at every N, the ratios the targets are
stated in, and the build time and memory per pattern; then the blow-up
shapes, each answer's time at every subject length and its growth from 4 KiB
beside the floor's (one read of the subject).

usage: set_report.py set_bench.json > set_bench.md
"""

import json
import sys
from collections import defaultdict

MIXES = [("extensions", "*.ext only"), ("rules", "rule list"),
         ("general", "general patterns, no literal")]
MATCHERS = ["first", "last", "matches", "loop_first", "loop_last", "loop_matches", "re2_set"]


def ns(value):
    return f"{value:,.0f}" if value >= 100 else f"{value:.1f}"


def main():
    data = json.load(open(sys.argv[1]))
    per_name = defaultdict(dict)  # (mix, n) -> matcher -> ns per name
    build = {}
    skipped = defaultdict(dict)
    blowup = defaultdict(dict)  # shape -> answer -> n -> ns
    for b in data["benchmarks"]:
        name = b.get("run_name", b["name"])
        parts = name.split("/")
        if len(parts) != 3 or not parts[0].startswith("set_"):
            continue
        if parts[0].startswith("set_blowup_"):
            if b.get("aggregate_name", "median") == "median" and not b.get("error_occurred"):
                blowup[parts[0][len("set_blowup_"):]].setdefault(parts[1], {})[int(parts[2])] = b["real_time"]
            continue
        mix, matcher, n = parts[0][4:], parts[1], int(parts[2])
        if b.get("error_occurred"):
            skipped[(mix, n)][matcher] = b.get("error_message", "skipped")
            continue
        if b.get("aggregate_name", "median") != "median":
            continue
        if matcher == "build":
            build[(mix, n)] = (b["per_pattern"] * 1e9, b["bytes_per_pattern"])
        else:
            per_name[(mix, n)][matcher] = b["per_name"] * 1e9
    counts = sorted({n for (_, n) in list(per_name) + list(build)})
    for mix, label in MIXES:
        print(f"### {mix}: {label}\n")
        print("Median ns per name over the everyday names.\n")
        print("| N | " + " | ".join(MATCHERS) + " | loop_first / first | re2_set / first | build ns/pattern | bytes/pattern |")
        print("|---:|" + "---:|" * (len(MATCHERS) + 4))
        for n in counts:
            row = per_name.get((mix, n), {})
            cells = [ns(row[m]) if m in row else "skipped" if m in skipped[(mix, n)] else "" for m in MATCHERS]
            first = row.get("first")
            ratio = lambda m: f"{row[m] / first:.1f}x" if first and m in row else ""
            b = build.get((mix, n))
            cells += [ratio("loop_first"), ratio("re2_set"), ns(b[0]) if b else "", f"{b[1]:.0f}" if b else ""]
            print(f"| {n:,} | " + " | ".join(cells) + " |")
        notes = {f"{m} at N={n:,}: {msg}" for (mx, n), d in skipped.items() if mx == mix for m, msg in d.items()}
        for note in sorted(notes):
            print(f"\n{note}")
        print()
    if blowup:
        print_blowups(blowup)


def print_blowups(blowup):
    print("### blow-up shapes\n")
    print("Median time per query; growth from n = 4 KiB, and that growth over the floor's.\n")
    print("| shape | answer | 4 KiB | 64 KiB | 1 MiB | 64 KiB / 4 KiB | 1 MiB / 4 KiB | over the floor's |")
    print("|---|---|---:|---:|---:|---:|---:|---:|")
    for shape, answers in blowup.items():
        floor = answers.get("floor", {})
        for answer, t in answers.items():
            if not all(n in t for n in (4096, 65536, 1048576)):
                continue
            g64, g1m = t[65536] / t[4096], t[1048576] / t[4096]
            over = ""
            if answer != "floor" and all(n in floor for n in (4096, 65536, 1048576)):
                over = f"{g64 / (floor[65536] / floor[4096]):.2f}, {g1m / (floor[1048576] / floor[4096]):.2f}"
            print(f"| {shape} | {answer} | {ns(t[4096])} ns | {ns(t[65536])} ns | {ns(t[1048576])} ns | "
                  f"{g64:.1f}x | {g1m:.1f}x | {over} |")
    print()


if __name__ == "__main__":
    main()
