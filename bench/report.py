#!/usr/bin/env python3
"""Turns the benchmark's JSON output into a Markdown report and a gnuplot script.

usage: report.py benchmark.json report.md scaling.gp [--reproduce COMMAND]

The report shows what the run measured and nothing else: a run filtered to
some benchmarks gets only the tables, rows and columns it filled, and the
gnuplot script is written only when some series has two sizes or more to
draw. COMMAND is the command the report gives for reproducing the run; by
default that of the full run.
"""

import json
import math
import platform
import re
import sys
from collections import defaultdict

EVERYDAY_PATTERNS = ["*.txt", "lib*.so*", "*test*", "?????", "Makefile", "*a*b*c*"]
# Our own forms first, then the peers; "{ours}" and "{sized}" stand for the
# case-sensitive or the folding name.
OURS = ["{ours}", "{sized}", "compiled", "compile_exec"]
PEERS = ["memmem", "fnmatch", "std_regex", "classic_loop", "floor", "limit"]
HEADINGS = {"{ours}": "strmatch(i)", "{sized}": "strnmatch(i)", "compiled": "compiled",
            "compile_exec": "compile + exec", "memmem": "memmem", "fnmatch": "fnmatch",
            "std_regex": "std::regex", "classic_loop": "classic loop", "floor": "floor",
            "limit": "limit"}
WORKLOADS = [
    ("a_star_k8_b", "a^n vs (a*)^8 b"),
    ("star_half_b_star", "a^n vs * a^(n/2) b *"),
    ("star_half_b", "a^n vs * a^(n/2) b"),
    ("stars_n4_b", "a^n vs *a*a...*b, n/4 stars"),
    ("star_aq_n4_b_star", "a^n vs * (a?)^(n/4) b *"),
    ("literal_equal", "literal, equal"),
    ("literal_last_differs", "literal, last byte differs"),
    ("x_star", "a^n vs x*"),
    ("ab_star_ab_n4_c_star", "(ab)^(n/2) vs * (ab)^(n/4) c *"),
    ("ab_star_ab_n8_a_ab_n8_star", "(ab)^(n/2) vs * (ab)^(n/8) a (ab)^(n/8) *"),
    ("a_star_q64_b_star", "a^n vs * (aaa?)^16 with one b *"),
    ("ab_star_q64_star", "(ab)^(n/2) vs * 64 bytes of ab with ? *"),
    ("aA_star_AAAAAABA_star", "random a/A vs *AAAAAABA*"),
    ("many_star_a8b", "(a^8 b)^(n/9) vs (*a^8 b)^(n/9) *"),
]
FOLDED = [(f"folded_{w}", f"{label}, folded") for w, label in WORKLOADS if w != "x_star"]
SIZES = (16, 256, 4096, 65536)


def names_for(folded):
    return {"{ours}": "strmatchi" if folded else "strmatch", "{sized}": "strnmatchi" if folded else "strnmatch"}


def matchers(folded):
    names = names_for(folded)
    return [(names.get(m, m), HEADINGS[m]) for m in OURS + PEERS]


def to_ns(entry):
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[entry.get("time_unit", "ns")]
    return entry["real_time"] * scale


def load(path):
    with open(path) as f:
        data = json.load(f)
    medians, errors = {}, {}
    repetitions = max((b.get("repetitions", 1) for b in data["benchmarks"]), default=1)
    for b in data["benchmarks"]:
        name = b.get("run_name", b["name"])
        if b.get("error_occurred"):
            message = b.get("error_message", "error")
            if name not in errors or given_up_size(message) < given_up_size(errors[name]):
                errors[name] = message
        elif b.get("aggregate_name", "median") == "median":
            ns = to_ns(b)
            if name.startswith(("everyday/", "folded_everyday/", "dialect_everyday/")):
                ns /= b.get("calls", 1)
            medians[name] = ns
    return data.get("context", {}), medians, errors, repetitions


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


def everyday(medians, out):
    ratios = []
    for folded in (False, True):
        prefix = "folded_everyday" if folded else "everyday"
        rows = [p for p in EVERYDAY_PATTERNS if any(n.startswith(f"{prefix}/{p}/") for n in medians)]
        cols = [(m, h) for m, h in matchers(folded)
                if m != "memmem" and any(f"{prefix}/{p}/{m}" in medians for p in rows)]
        if not cols:
            continue
        out.append("Case-insensitive matchers, on the same names with random capitals:" if folded
                   else "Case-sensitive matchers:")
        out.append("")
        out.append("| pattern | " + " | ".join(h for _, h in cols) + " |")
        out.append("|---|" + "---|" * len(cols))
        for p in rows:
            out.append(f"| `{p}` | " + " | ".join(fmt(medians.get(f"{prefix}/{p}/{m}")) for m, _ in cols) + " |")
        out.append("")
        against_limit(medians, prefix, [c for c in cols if c[0] not in ("floor", "limit")], out)
        ratios += everyday_ratios(medians, prefix, names_for(folded))
    return ratios


def against_limit(medians, prefix, cols, out):
    """Every form's time over the limit's, the function written by hand for the pattern."""
    if not any(f"{prefix}/{p}/limit" in medians for p in EVERYDAY_PATTERNS):
        return
    out.append("The same, as multiples of the limit:")
    out.append("")
    out.append("| pattern | " + " | ".join(h for _, h in cols) + " |")
    out.append("|---|" + "---|" * len(cols))
    for p in EVERYDAY_PATTERNS:
        base = medians.get(f"{prefix}/{p}/limit")
        cells = []
        for m, _ in cols:
            ns = medians.get(f"{prefix}/{p}/{m}")
            cells.append(f"{ns / base:.2f}x" if ns is not None and base else "-")
        out.append(f"| `{p}` | " + " | ".join(cells) + " |")
    out.append("")


def everyday_ratios(medians, prefix, names):
    """(description, value) pairs: geometric means and worst patterns of one form against another."""
    ours = names["{ours}"]

    def per_pattern(a, b):
        return [(p, medians[f"{prefix}/{p}/{a}"] / medians[f"{prefix}/{p}/{b}"]) for p in EVERYDAY_PATTERNS
                if f"{prefix}/{p}/{a}" in medians and f"{prefix}/{p}/{b}" in medians]

    found = []
    for a, b in ((ours, "fnmatch"), (ours, "classic_loop"), ("compiled", ours), ("compiled", "fnmatch"),
                 (names["{sized}"], ours), ("compile_exec", ours)):
        values = per_pattern(a, b)
        if not values:
            continue
        g = geomean([v for _, v in values])
        worst = max(values, key=lambda x: x[1])
        found.append((f"{prefix}: {a} / {b}", f"{g:.2f} (geometric mean); largest {worst[1]:.2f} on `{worst[0]}`"))
    return found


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


def cell(medians, errors, series, n):
    value = dict(sizes_of(medians, series)).get(n)
    if value is not None:
        return fmt(value)
    gave_up = first_give_up(errors, series)
    if gave_up and given_up_size(gave_up) <= n:
        what = "> 1 s" if "second" in gave_up else "crashed"
        size = given_up_size(gave_up)
        # "from" only where smaller sizes were tried and passed; a run that
        # starts at this size knows nothing of the smaller ones.
        sizes = measured_sizes(medians)
        return f"{what} {'at' if sizes and size <= sizes[0] else 'from'} n={size}"
    return "-"


def present(medians, errors, series):
    return bool(sizes_of(medians, series)) or first_give_up(errors, series) is not None


def summary(medians, errors, out):
    """The table at the largest size, of the workloads and matchers measured there; False if none."""
    rows = []
    for workload, label in WORKLOADS + FOLDED:
        ms = [m for m, _ in matchers(workload.startswith("folded_"))]
        cells = [cell(medians, errors, f"{workload}/{m}", 65536) if m != "memmem" or
                 dict(sizes_of(medians, f"{workload}/memmem")).get(65536) else "-" for m in ms]
        if any(c != "-" for c in cells):
            rows.append((label, cells))
    if not rows:
        return False
    used = [i for i in range(len(matchers(False))) if any(cells[i] != "-" for _, cells in rows)]
    out.append("| workload, n = 65536 | " + " | ".join(matchers(False)[i][1] for i in used) + " |")
    out.append("|---|" + "---|" * len(used))
    for label, cells in rows:
        out.append(f"| {label} | " + " | ".join(cells[i] for i in used) + " |")
    out.append("")
    return True


def measured_sizes(medians):
    """The sizes of SIZES at which some adversarial workload was measured."""
    found = {int(name.rsplit("/", 1)[1]) for name in medians
             if not name.startswith(("everyday/", "folded_everyday/", "dialect_"))}
    return [n for n in SIZES if n in found]


def adversarial(medians, errors, out):
    """The growth table, where more than one size was measured, and the workloads' ratios."""
    ratios = []
    sizes = measured_sizes(medians)
    growth_measured = 4096 in sizes and 65536 in sizes
    rows = []
    for workload, label in WORKLOADS + FOLDED:
        folded = workload.startswith("folded_")
        for matcher, _ in matchers(folded):
            series = f"{workload}/{matcher}"
            if not present(medians, errors, series):
                continue
            points = dict(sizes_of(medians, series))
            if matcher == "memmem" and 65536 not in points:
                continue  # memmem stands in only where the pattern is *literal* at every size
            cells = [cell(medians, errors, series, n) for n in sizes]
            if growth_measured:
                cells.append(f"{points[65536] / points[4096]:.1f}" if 65536 in points and 4096 in points else "-")
            rows.append(f"| {label} | {matcher} | " + " | ".join(cells) + " |")
        ratios += workload_ratios(medians, workload, label, names_for(folded)["{ours}"])
    if len(sizes) > 1 and rows:
        out.append("## Adversarial inputs, growth")
        out.append("")
        out.append("| workload | matcher | " + " | ".join(f"n={n}" for n in sizes) +
                   (" | 65536 / 4096 |" if growth_measured else " |"))
        out.append("|---|---|" + "---|" * (len(sizes) + growth_measured))
        out += rows
        out.append("")
    return ratios


def workload_ratios(medians, workload, label, ours):
    at = {m: dict(sizes_of(medians, f"{workload}/{m}")).get(65536)
          for m in (ours, "compiled", "floor", "memmem", "classic_loop")}
    found = []
    if at[ours] and at["floor"]:
        found.append((f"{label}: {ours} / floor at n=65536", f"{at[ours] / at['floor']:.1f}"))
    if at[ours] and at["memmem"]:
        found.append((f"{label}: memmem / {ours} at n=65536", f"{at['memmem'] / at[ours]:.1f}"))
    if at[ours] and at["classic_loop"]:
        found.append((f"{label}: {ours} / classic loop at n=65536", f"{at[ours] / at['classic_loop']:.2f}"))
    small = dict(sizes_of(medians, f"{workload}/{ours}")).get(4096)
    if at[ours] and small:
        found.append((f"{label}: {ours}, t(65536) / t(4096)", f"{at[ours] / small:.1f}"))
    return found


def gnuplot(medians, errors, path):
    """Writes the script of the plot, a panel per workload measured; False, writing nothing, where no
    series has two sizes to draw a line between (a run at one size)."""
    def most_sizes(workload):
        return max(len(sizes_of(medians, f"{workload}/{m}")) for m, _ in matchers(workload.startswith("folded_")))

    panels = [(workload, label) for workload, label in WORKLOADS + FOLDED if most_sizes(workload) > 0]
    if not any(most_sizes(workload) > 1 for workload, _ in panels):
        return False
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
    styles = {"strmatch": 1, "strmatchi": 1, "compiled": 6, "memmem": 7, "fnmatch": 2, "std_regex": 3,
              "classic_loop": 4, "floor": 5}
    for workload, label in panels:
        plots = []
        for matcher in [m for m, _ in matchers(workload.startswith("folded_")) if m in styles]:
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
    return True


# ---------------------------------------------------------------- dialects

DIALECT_EVERYDAY = [("c_or_h", "`*.[ch]`"), ("makefile", "`[Mm]akefile`"), ("digit", "`*[0-9]*`"),
                    ("no_dot_period", "`[!.]*`, PERIOD"), ("src_dir_c_pathname", "`src/*/*.c`, PATHNAME"),
                    ("globstar_o", "`**/*.o`, GLOBSTAR")]
DIALECT_MATCHERS = [("fnmatch", "glibc fnmatch"), ("strmatch_fnmatch", "strmatch_fnmatch"), ("compiled", "compiled")]
DIALECT_SHAPES = [
    ("stars_n4_b_star", "a^n vs *a*a...*b*, n/4 stars"),
    ("star_range_n8_digit_star", "a^n vs *[a-z]*[a-z]...*[0-9]*, n/8 brackets"),
    ("star_bracket_40k_star", "a^n vs *[40,000 members]*"),
    ("stars_n4_b_a_pathname", "a^n vs *a*a...*b*a, n/4 stars, PATHNAME"),
    ("components_n2_pathname", "(a/)^(n/2-1) b vs (*/)^(n/2) b, PATHNAME"),
    ("globstars_n16", "(a/)^(n/2-1) b vs (**/)^(n/16) c/b, GLOBSTAR"),
]
DIALECT_SIZES = (1024, 4096, 16384, 65536)


def dialect_everyday(medians, out):
    out.append("The names above, matched with the dialect flags (glibc has no GLOBSTAR); time per name:")
    out.append("")
    out.append("| pattern | " + " | ".join(h for _, h in DIALECT_MATCHERS) + " |")
    out.append("|---|" + "---|" * len(DIALECT_MATCHERS))
    for case, label in DIALECT_EVERYDAY:
        out.append(f"| {label} | " + " | ".join(fmt(medians.get(f"dialect_everyday/{case}/{m}"))
                                                 for m, _ in DIALECT_MATCHERS) + " |")
    out.append("")
    ratios = []
    for ours in ("strmatch_fnmatch", "compiled"):
        values = [(label, medians[f"dialect_everyday/{case}/{ours}"] / medians[f"dialect_everyday/{case}/fnmatch"])
                  for case, label in DIALECT_EVERYDAY
                  if f"dialect_everyday/{case}/{ours}" in medians and f"dialect_everyday/{case}/fnmatch" in medians]
        if values:
            worst = max(values, key=lambda x: x[1])
            ratios.append((f"dialect everyday: {ours} / fnmatch",
                           f"{geomean([v for _, v in values]):.2f} (geometric mean); largest {worst[1]:.2f} on {worst[0]}"))
    return ratios


def dialect_shapes(medians, errors, out):
    out.append("One call per subject of n bytes; the last columns are the growth from n=4096 to n=65536 and that "
               "growth over the floor's:")
    out.append("")
    out.append("| shape | matcher | " + " | ".join(f"n={n}" for n in DIALECT_SIZES) +
               " | 65536 / 4096 | against the floor |")
    out.append("|---|---|" + "---|" * (len(DIALECT_SIZES) + 2))
    ratios = []
    for shape, label in DIALECT_SHAPES:
        floor = dict(sizes_of(medians, f"dialect_{shape}/floor"))
        floor_growth = floor[65536] / floor[4096] if 65536 in floor and 4096 in floor else None
        for matcher in [m for m, _ in DIALECT_MATCHERS] + ["floor"]:
            series = f"dialect_{shape}/{matcher}"
            if not present(medians, errors, series):
                continue
            points = dict(sizes_of(medians, series))
            growth = points[65536] / points[4096] if 65536 in points and 4096 in points else None
            against = f"{growth / floor_growth:.2f}" if growth and floor_growth and matcher != "floor" else "-"
            out.append(f"| {label} | {matcher} | " + " | ".join(cell(medians, errors, series, n) for n in DIALECT_SIZES) +
                       f" | {f'{growth:.1f}' if growth else '-'} | {against} |")
            if matcher == "compiled" and growth and floor_growth:
                ratios.append((f"{label}: compiled growth 4096 to 65536 / the floor's", f"{growth / floor_growth:.2f}"))
    out.append("")
    return ratios


DIALECT_BRACKET_SHAPES = [
    ("unclosed_opens", "[^n vs [^n"),
    ("unclosed_star_opens", "[^n vs (*[)^(n/2)"),
    ("unclosed_open_dash", "([-)^(n/2) vs itself"),
]
DIALECT_BRACKET_MATCHERS = ["fnmatch", "strmatch_fnmatch", "compiled", "compile_exec", "floor"]
DIALECT_BRACKET_SIZES = (4096, 65536, 1048576)


def dialect_bracket_shapes(medians, errors, out):
    """Unclosed brackets, whose pattern is as long as the subject: the growth to 64 KiB and to 1 MiB."""
    if not any(name.startswith(f"dialect_{shape}/") for shape, _ in DIALECT_BRACKET_SHAPES for name in medians):
        return []
    out.append("Patterns of `[` that no `]` closes, as long as the subject (compile_exec compiles the pattern "
               "in every call); the growth from n=4096 to n=65536 and to n=1048576, and each over the floor's:")
    out.append("")
    out.append("| shape | matcher | " + " | ".join(f"n={n}" for n in DIALECT_BRACKET_SIZES) +
               " | 65536 / 4096 | 1048576 / 4096 | against the floor's, to 65536 | to 1048576 |")
    out.append("|---|---|" + "---|" * (len(DIALECT_BRACKET_SIZES) + 4))
    ratios = []
    for shape, label in DIALECT_BRACKET_SHAPES:
        floor = dict(sizes_of(medians, f"dialect_{shape}/floor"))
        floor_growth = [floor[n] / floor[4096] if n in floor and 4096 in floor else None for n in (65536, 1048576)]
        for matcher in DIALECT_BRACKET_MATCHERS:
            series = f"dialect_{shape}/{matcher}"
            if not present(medians, errors, series):
                continue
            points = dict(sizes_of(medians, series))
            growth = [points[n] / points[4096] if n in points and 4096 in points else None for n in (65536, 1048576)]
            against = [f"{g / f:.2f}" if g and f and matcher != "floor" else "-" for g, f in zip(growth, floor_growth)]
            out.append(f"| {label} | {matcher} | " +
                       " | ".join(cell(medians, errors, series, n) for n in DIALECT_BRACKET_SIZES) + " | " +
                       " | ".join(f"{g:.1f}" if g else "-" for g in growth) + " | " + " | ".join(against) + " |")
            if matcher == "compile_exec" and growth[1] and floor_growth[1]:
                ratios.append((f"{label}: compile_exec growth 4096 to 1048576 / the floor's",
                               f"{growth[1] / floor_growth[1]:.2f}"))
    out.append("")
    return ratios


NOTES = """Notation: a^n is n bytes `a`; (ab)^k is `ab` k times; n is the subject's length in bytes. Times
are per call. strmatch(i) and strnmatch(i) are the one-shot calls (the sized one given lengths
computed once beforehand, as a caller holding `std::string` has them); compiled is
`strmatch_exec` on a pattern compiled once outside the timing; compile + exec compiles inside
every call. The floor is `strlen` of both inputs and one `memcmp` of the subject against
itself, the cost of reading the input once: a call that decides from the pattern's head or the
lengths (`x*`, `Makefile`, `lib*.so*`) reads less than that and beats it. The limit is a
function written by hand for each everyday pattern, exact and folded (bench/limit.cpp), given
the subject's length and reading nothing outside it: what a matcher of that one pattern costs
at best. memmem, glibc's
substring search, stands in only where the pattern is `*literal*`. A peer is given up at the
first size where one call takes over a second or crashes; larger sizes are not tried."""


FULL_RUN = "bench/run.sh --update-docs"


def main():
    args = sys.argv[1:]
    reproduce = FULL_RUN
    if "--reproduce" in args:
        at = args.index("--reproduce")
        reproduce = args[at + 1]
        del args[at:at + 2]
    src, md, gp = args[:3]
    context, medians, errors, repetitions = load(src)
    out = ["# Benchmark results", ""]
    out.append(f"Machine: {cpu_model()}, {context.get('num_cpus', '?')} cores at "
               f"{context.get('mhz_per_cpu', '?')} MHz; run pinned to one core; {context.get('date', '')}.")
    out.append(f"Medians of {repetitions} repetitions, interleaved at random. Reproduce with `{reproduce}`.")
    if reproduce != FULL_RUN:
        out.append("A filtered run: the report holds only the tables, rows and columns it measured.")
    out.append("")
    out.append(NOTES)
    out.append("")
    ratios = []
    everyday_out = []
    ratios += everyday(medians, everyday_out)
    if everyday_out:
        out += ["## Everyday names", ""] + everyday_out
    summary_out = []
    if summary(medians, errors, summary_out):
        out += ["## Adversarial inputs, at the largest size", ""] + summary_out
    ratios += adversarial(medians, errors, out)
    if any(name.startswith("dialect_") for name in medians):
        if out[-1] != "":
            out.append("")
        out.append("## Glob dialects")
        out.append("")
        ratios += dialect_everyday(medians, out)
        ratios += dialect_shapes(medians, errors, out)
        ratios += dialect_bracket_shapes(medians, errors, out)
    if ratios:
        out.append("## Ratios")
        out.append("")
        out.append("Computed from the tables above; smaller is faster for a / b of two times.")
        out.append("")
        out.append("| ratio | value |")
        out.append("|---|---|")
        out += [f"| {name} | {value} |" for name, value in ratios]
    with open(md, "w") as f:
        f.write("\n".join(out) + "\n")
    if not gnuplot(medians, errors, gp):
        print(f"report.py: no series with two sizes or more, so no plot ({gp} not written)")


if __name__ == "__main__":
    main()
