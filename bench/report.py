#!/usr/bin/env python3
"""Turns the benchmark's JSON output into a Markdown report and a gnuplot script.

usage: report.py benchmark.json report.md scaling.gp
"""

import json
import math
import platform
import re
import sys
from collections import defaultdict

EVERYDAY_PATTERNS = ["*.txt", "lib*.so*", "*test*", "?????", "Makefile", "*a*b*c*"]
PEERS = ["fnmatch", "std_regex", "classic_loop", "floor"]
WORKLOADS = [
    ("a_star_k8_b", "a^n vs (a*)^8 b"),
    ("star_half_b_star", "a^n vs * a^(n/2) b *"),
    ("star_half_b", "a^n vs * a^(n/2) b"),
    ("stars_n4_b", "a^n vs *a*a...*b, n/4 stars"),
    ("star_aq_n4_b_star", "a^n vs * (a?)^(n/4) b *"),
    ("literal_equal", "literal, equal"),
    ("literal_last_differs", "literal, last byte differs"),
    ("x_star", "a^n vs x*"),
]
FOLDED = [(f"folded_{w}", f"{label}, folded, mixed case") for w, label in WORKLOADS if w != "x_star"]


def to_ns(entry):
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[entry.get("time_unit", "ns")]
    return entry["real_time"] * scale


def load(path):
    with open(path) as f:
        data = json.load(f)
    medians, errors = {}, {}
    for b in data["benchmarks"]:
        name = b.get("run_name", b["name"])
        if b.get("error_occurred"):
            message = b.get("error_message", "error")
            if name not in errors or given_up_size(message) < given_up_size(errors[name]):
                errors[name] = message
        elif b.get("aggregate_name", "median") == "median":
            ns = to_ns(b)
            if name.startswith("everyday/"):
                ns /= b.get("calls", 1)
            medians[name] = ns
    return data.get("context", {}), medians, errors


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def fmt(ns):
    if ns is None:
        return "-"
    if ns < 1000:
        return f"{ns:.1f} ns"
    if ns < 1e6:
        return f"{ns / 1e3:.1f} µs"
    return f"{ns / 1e6:.1f} ms"


def geomean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values))


def check(ok):
    return "yes" if ok else "**no**"


def everyday(medians, out):
    ratios_fn, ratios_classic, worst_classic, fold_ratios = [], [], [], []
    out.append("| pattern | strmatch | strmatchi | fnmatch | std::regex | classic loop | floor |")
    out.append("|---|---|---|---|---|---|---|")
    for p in EVERYDAY_PATTERNS:
        ours = medians.get(f"everyday/{p}/strmatch")
        ours_i = medians.get(f"everyday/{p}/strmatchi")
        row = [f"`{p}`", fmt(ours), fmt(ours_i)]
        row += [fmt(medians.get(f"everyday/{p}/{peer}")) for peer in PEERS]
        out.append("| " + " | ".join(row) + " |")
        fn = medians.get(f"everyday/{p}/fnmatch")
        classic = medians.get(f"everyday/{p}/classic_loop")
        if ours and fn and classic and ours_i:
            ratios_fn.append(fn / ours)
            ratios_classic.append(ours / classic)
            fold_ratios.append((p, ours_i / ours))
    out.append("")
    out.append("Time per call, median over the list of names (case-sensitive matchers on the names as "
               "they are, strmatchi on the same names with random capitals, against the same peers).")
    out.append("")
    figures = []
    if ratios_fn:
        g_fn, g_classic = geomean(ratios_fn), geomean(ratios_classic)
        figures.append(("everyday: strmatch faster than fnmatch, geometric mean", f"{g_fn:.2f}x", g_fn >= 3))
        figures.append(("everyday: strmatch / classic loop, geometric mean", f"{g_classic:.2f}", g_classic <= 0.6))
        slowest = max(zip(ratios_classic, [p for p in EVERYDAY_PATTERNS
                                           if f"everyday/{p}/strmatch" in medians]))
        figures.append((f"everyday: slowest pattern against the classic loop (`{slowest[1]}`)",
                        f"{slowest[0]:.2f}", slowest[0] <= 1.0))
        worst_fold = max(fold_ratios, key=lambda x: x[1])
        figures.append((f"everyday: strmatchi / strmatch, worst pattern (`{worst_fold[0]}`)",
                        f"{worst_fold[1]:.2f}", worst_fold[1] <= 1.3))
    return figures


def given_up_size(message):
    match = re.search(r"at n=(\d+)", message)
    return int(match.group(1)) if match else 0


def first_give_up(errors, series):
    """The message for the smallest size at which the series was given up, or None."""
    return min((msg for name, msg in errors.items() if name.startswith(series + "/")),
               key=given_up_size, default=None)


def sizes_of(medians, series):
    found = []
    for name, ns in medians.items():
        if name.startswith(series + "/"):
            found.append((int(name.rsplit("/", 1)[1]), ns))
    return sorted(found)


def adversarial(medians, errors, out):
    figures = []
    out.append("| workload | matcher | n=16 | n=256 | n=4096 | n=65536 | 65536 / 4096 |")
    out.append("|---|---|---|---|---|---|---|")
    for workload, label in WORKLOADS + FOLDED:
        ours_name = "strmatchi" if workload.startswith("folded_") else "strmatch"
        for matcher in [ours_name] + PEERS:
            series = f"{workload}/{matcher}"
            points = dict(sizes_of(medians, series))
            gave_up = first_give_up(errors, series)
            cells = [fmt(points.get(n)) for n in (16, 256, 4096, 65536)]
            growth = f"{points[65536] / points[4096]:.1f}" if 65536 in points and 4096 in points else "-"
            if gave_up:
                growth = gave_up
            out.append(f"| {label} | {matcher} | " + " | ".join(cells) + f" | {growth} |")
        ours = dict(sizes_of(medians, f"{workload}/{ours_name}"))
        if not ours:
            continue
        if workload.endswith("x_star"):
            spread = max(ours.values()) / min(ours.values())
            figures.append((f"{label}: slowest / fastest n", f"{spread:.2f}", spread <= 1.5))
        elif 65536 in ours and 4096 in ours:
            growth = ours[65536] / ours[4096]
            figures.append((f"{label}: t(65536) / t(4096)", f"{growth:.1f}", growth <= 20))
        if workload in ("star_half_b", "literal_equal", "literal_last_differs"):
            floor = dict(sizes_of(medians, f"{workload}/floor")).get(65536)
            if floor and 65536 in ours:
                r = ours[65536] / floor
                figures.append((f"{label}: strmatch / floor at n=65536", f"{r:.2f}", r <= 3))
    lit = dict(sizes_of(medians, "literal_equal/strmatch")).get(65536)
    lit_i = dict(sizes_of(medians, "folded_literal_equal/strmatchi")).get(65536)
    if lit and lit_i:
        r = lit_i / lit
        figures.append(("literal at n=65536: strmatchi on mixed case / strmatch", f"{r:.2f}", r <= 2))
    return figures


def summary(medians, errors, out):
    out.append("| workload, n = 65536 | strmatch(i) | fnmatch | std::regex | classic loop | floor |")
    out.append("|---|---|---|---|---|---|")
    for workload, label in WORKLOADS + FOLDED:
        ours_name = "strmatchi" if workload.startswith("folded_") else "strmatch"
        cells = []
        for matcher in [ours_name] + PEERS:
            series = f"{workload}/{matcher}"
            value = dict(sizes_of(medians, series)).get(65536)
            if value is None:
                gave_up = first_give_up(errors, series)
                cells.append(f"> 1 s from n={given_up_size(gave_up)}" if gave_up and "second" in gave_up
                             else f"crashed from n={given_up_size(gave_up)}" if gave_up else "-")
            else:
                cells.append(fmt(value))
        out.append(f"| {label} | " + " | ".join(cells) + " |")
    out.append("")


def gnuplot(medians, errors, path):
    panels = WORKLOADS + FOLDED
    cols = 4
    rows = (len(panels) + cols - 1) // cols
    lines = [
        f"set terminal svg size {cols * 380},{rows * 300} dynamic noenhanced font 'sans,10'",
        "set logscale xy",
        "set format y '%.0e'",
        "set xlabel 'n (subject bytes)'",
        "set ylabel 'ns per call'",
        "set key top left font ',8'",
        "set grid",
        f"set multiplot layout {rows},{cols}",
    ]
    styles = {"strmatch": 1, "strmatchi": 1, "fnmatch": 2, "std_regex": 3, "classic_loop": 4, "floor": 5}
    for workload, label in panels:
        ours_name = "strmatchi" if workload.startswith("folded_") else "strmatch"
        plots = []
        for matcher in [ours_name] + PEERS:
            points = sizes_of(medians, f"{workload}/{matcher}")
            if not points:
                continue
            block = f"$d_{workload}_{matcher}".replace("-", "_")
            lines.append(f"{block} << EOD")
            lines += [f"{n} {ns}" for n, ns in points]
            lines.append("EOD")
            plots.append(f"{block} with linespoints lt {styles[matcher]} lw 2 title '{matcher}'")
        if plots:
            lines.append(f"set title '{label}'")
            lines.append("plot " + ", ".join(plots))
    lines.append("unset multiplot")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    src, md, gp = sys.argv[1:4]
    context, medians, errors = load(src)
    out = ["# Benchmark results", ""]
    out.append(f"Machine: {cpu_model()}, {context.get('num_cpus', '?')} cores at "
               f"{context.get('mhz_per_cpu', '?')} MHz; run pinned to one core; {context.get('date', '')}.")
    out.append("Medians of 9 repetitions, interleaved at random. Reproduce with `bench/run.sh`.")
    out.append("")
    out.append("## Everyday names")
    out.append("")
    figures = everyday(medians, out)
    out.append("## Adversarial inputs, at the largest size")
    out.append("")
    summary(medians, errors, out)
    out.append("## Adversarial inputs, growth")
    out.append("")
    figures += adversarial(medians, errors, out)
    out.append("")
    out.append("A peer is given up at the first size where one call takes over a second or crashes; "
               "larger sizes are not tried.")
    out.append("")
    out.append("## Figures")
    out.append("")
    out.append("| figure | measured | reached |")
    out.append("|---|---|---|")
    out += [f"| {name} | {value} | {check(ok)} |" for name, value, ok in figures]
    with open(md, "w") as f:
        f.write("\n".join(out) + "\n")
    gnuplot(medians, errors, gp)


if __name__ == "__main__":
    main()
