#!/usr/bin/env python3
"""Renders the braces benchmark (bench/braces_run.sh) as Markdown tables:
the everyday names per form and per peer with the ratios the targets name,
the blow-up shapes' growth from 4 KiB to 64 KiB against the floor's,
compile time against the pattern's length, and sets of braced patterns
against the same sets of their expansions. Times are CPU time, medians of
the repetitions: on a machine shared with other work the wall-clock time
of a run also holds the time it waited for the core.

usage: braces_report.py BENCHMARK_JSON PEERS_TXT COUNTS_TXT"""
import json
import sys


def medians(path):
    runs = json.load(open(path))["benchmarks"]
    out = {}
    for r in runs:
        if r.get("aggregate_name") == "median":
            name = r["run_name"]
            per = r["cpu_time"] / r["calls"] if r.get("calls") else r["cpu_time"]
            out[name] = per
    return out


def ns(t):
    if t >= 1e6:
        return f"{t / 1e6:.2f} ms"
    if t >= 1e3:
        return f"{t / 1e3:.2f} µs"
    return f"{t:.1f} ns"


def main():
    m = medians(sys.argv[1])
    peers = {}
    peer_counts = {}
    for line in open(sys.argv[2]):
        case, peer, t, matched = line.split()
        peers[(case, peer)] = float(t)
        peer_counts[(case, peer)] = int(matched)
    counts = dict(line.split() for line in open(sys.argv[3]))
    cases = [("c_or_h", "`*.{c,h}`", "`*.{c,h}`"),
             ("images", "`*.{jpg,jpeg,png,gif,webp}`", "`*.{jpg,jpeg,png,gif,webp}`"),
             ("ts_under_src", "`src/**/*.{ts,tsx}`, GLOBSTAR", "`src/**/*.{ts,tsx}`"),
             ("readme_or_license", "`{README,LICENSE}*`", "`{README,LICENSE}*`")]
    print("| pattern | braces | bracket | set of expansions | loop over them | braces / fastest brace-free |")
    print("|---|---|---|---|---|---|")
    for case, label, _ in cases:
        b = m.get(f"braces_everyday/{case}/braces")
        alts = {f: m.get(f"braces_everyday/{case}/{f}") for f in ("bracket", "set", "loop")}
        present = [v for v in alts.values() if v]
        best = min(present)
        cells = [ns(alts[f]) if alts[f] else "-" for f in ("bracket", "set", "loop")]
        print(f"| {label} | {ns(b)} | {' | '.join(cells)} | {b / best:.2f} |")
    print()
    print("| pattern, `*` not crossing `/` | braces, GLOBSTAR | picomatch | minimatch | faster peer / braces |")
    print("|---|---|---|---|---|")
    for case, _, label in cases:
        b = m.get(f"braces_everyday/{case}/braces_globstar")
        pico, mini = peers[(case, "picomatch")], peers[(case, "minimatch")]
        same = all(peer_counts[(case, p)] == int(counts[case]) for p in ("picomatch", "minimatch"))
        note = "" if same else " (answers differ)"
        print(f"| {label} | {ns(b)} | {ns(pico)} | {ns(mini)} | {min(pico, mini) / b:.1f}{note} |")
    print()
    floor = (m["braces_blowup/floor/65536"], m["braces_blowup/floor/4096"])
    floor_growth = floor[0] / floor[1]
    print("| blow-up shape | 4 KiB | 64 KiB | growth | against the floor's |")
    print("|---|---|---|---|---|")
    shapes = [("pairs_x20", "`*{a,b}{a,b}...c`, 20 braces"), ("alternatives_1e4", "`*{w0,w1,...,w9999}`"),
              ("nested_1e3", "`*{a,{a,...b}}c`, 1000 levels"), ("stars_in_braces", "`{*a,*b*}` x8 then `c`"),
              ("floor", "floor (strlen + memcmp)")]
    for shape, label in shapes:
        a, z = m[f"braces_blowup/{shape}/4096"], m[f"braces_blowup/{shape}/65536"]
        g = z / a
        against = f"{g / floor_growth:.2f}" if shape != "floor" else "-"
        print(f"| {label} | {ns(a)} | {ns(z)} | {g:.1f} | {against} |")
    print()
    print("| compile, `{w0,...}` of | time | per byte |")
    print("|---|---|---|")
    for name in sorted((k for k in m if k.startswith("braces_compile/")), key=lambda k: int(k.split("/")[-1])):
        size = int(name.split("/")[-1])
        print(f"| {size} bytes | {ns(m[name])} | {m[name] / size:.2f} ns |")
    if not any(k.startswith("braces_set/") for k in m):
        return
    print()
    print("| set of n braced patterns, strmatch_set_first | n | braced | expansions apart | braced / apart |")
    print("|---|---|---|---|---|")
    mixes = [("js_or_ts", "`*.{js#,ts#}`"),
             ("mix", "`*.{c#,h#}`, `src/**/*.{ts#,tsx#}`, `{README#,LICENSE#}*`, `*.{jpg#,png#,gif#}`")]
    for mix, label in mixes:
        for n in (1000, 10000):
            b, e = m[f"braces_set/{mix}/{n}/braced"], m[f"braces_set/{mix}/{n}/expanded"]
            print(f"| {label} | {n:,} | {ns(b)} | {ns(e)} | {b / e:.2f} |")


main()
