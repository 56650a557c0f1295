#!/usr/bin/env python3
"""The ignore-rule workload, made from this machine: its real ignore files
and the real paths of its trees. Nothing of it is committed; it is made
again at benchmark time.

Writes into OUT (default build-bench/ignore-workload):
  files.tsv   one line per real ignore file: its base (the folder it sits
              in, relative to the top '/', without a leading '/') TAB the
              file it was copied to (files/N)
  files/N     the ignore files' texts, as they are
  rules.txt   a flat rule list of --rules rules (default 50000), one a line:
              first every rule line of the real files (no blank lines or
              comments, and no catch-all such as '*', which would ignore
              everything at the top), in the files' order; then, when the machine has
              fewer, rules drawn in the real rules' proportions of shapes
              ('*.ext', 'name', 'name/', '/anchored/path', 'dir/**',
              '**/name', '!name', 'prefix*', '*word*') with names and folders
              and extensions taken from the paths below, each distinct one
              as likely as another
  paths.txt   --paths paths (default 150000), one a line, relative to the
              top, a folder marked with a trailing '/': the trees that hold
              the ignore files, then /usr, each walked in order up to an
              equal share
  summary.txt what was found and made

usage: bench/ignore_workload.py [--out OUT] [--rules N] [--paths N] [--seed N]
"""

import argparse
import collections
import itertools
import os
import random
import re
import sys

IGNORE_NAMES = {".gitignore", ".npmignore", ".dockerignore", ".eslintignore", ".prettierignore", ".ignore",
                ".rgignore", ".cvsignore", ".bzrignore"}
# The kernel's and the scratch folders, and the tree this script stands in
# (its checkouts and build folders would count its own files as the machine's).
SKIP = ("/proc", "/sys", "/dev", "/run", "/tmp", "/var/tmp",
        os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def skipped(path, out):
    return path.startswith(SKIP) or path.startswith(out) or made_here(path)


def made_here(folder):
    """A build folder or another checkout of this project: their ignore files
    are this benchmark's own (the git peer's copy of the rules) or the
    project's, not the machine's."""
    return (os.path.isfile(os.path.join(folder, "CMakeCache.txt"))
            or os.path.isfile(os.path.join(folder, "bench", "ignore_workload.py")))


def find_ignore_files(out):
    found = []
    for top, dirs, files in os.walk("/", topdown=True):
        dirs[:] = sorted(d for d in dirs if not skipped(os.path.join(top, d), out) and d != ".git")
        if os.path.ismount(top) and top != "/":
            dirs[:] = []
            continue
        for name in sorted(files):
            if name in IGNORE_NAMES:
                found.append(os.path.join(top, name))
    return found


def tree_roots(files):
    """The outermost folders that hold ignore files."""
    roots = []
    for folder in sorted({os.path.dirname(f) for f in files}):
        if not any(folder == r or folder.startswith(r + "/") for r in roots):
            roots.append(folder)
    return roots


def walk_paths(roots, wanted, out):
    """Each tree's paths in walk order, each tree up to an equal share of
    `wanted` (the last, /usr, takes what the others leave)."""
    paths, seen = [], set()
    for k, root in enumerate(roots):
        share = len(paths) + (wanted - len(paths)) // (len(roots) - k)
        for top, dirs, files in os.walk(root):
            if len(paths) >= share:
                break
            dirs[:] = sorted(d for d in dirs if not skipped(os.path.join(top, d), out) and d != ".git")
            for name in dirs + sorted(files):
                full = os.path.join(top, name)
                rel = full.lstrip("/")
                if rel in seen:
                    continue
                seen.add(rel)
                paths.append(rel + "/" if name in dirs else rel)
                if len(paths) >= share:
                    break
    return paths


def rule_lines(text):
    for line in text.split(b"\n"):
        stripped = line.strip()
        if stripped and not line.startswith(b"#"):
            yield line.rstrip(b"\r")


def catch_all(rule):
    """A rule of stars and slashes alone ('*', '/*', '**/'): in its own
    folder it keeps that folder out of a repository; moved to the top of a
    flat list it would ignore every path."""
    body = rule.strip().lstrip(b"!")
    return body != b"" and body.strip(b"*/") == b""


SHAPES = [
    ("ext", re.compile(rb"^\*\.[^*?\[/]+$")),
    ("dir", re.compile(rb"^[^*?\[/!]+/$")),
    ("anchored", re.compile(rb"^/?[^*?\[!]+/[^*?\[]+$")),
    ("below", re.compile(rb"^[^!]+/\*\*$")),
    ("anywhere", re.compile(rb"^\*\*/")),
    ("negated", re.compile(rb"^!")),
    ("prefix", re.compile(rb"^[^*?\[/]+\*$")),
    ("word", re.compile(rb"^\*[^*?\[/]+\*$")),
    ("name", re.compile(rb"^[^*?\[/!]+$")),
]


def shape_of(rule):
    for name, pattern in SHAPES:
        if pattern.search(rule):
            return name
    return "other"


def drawn_rule(shape, rng, names, folders, extensions):
    """One made-up rule of a shape, from the paths' own vocabulary."""
    pick = lambda counter: rng.choices(counter[0], cum_weights=counter[1])[0]
    if shape == "ext":
        return "*." + pick(extensions)
    if shape == "dir":
        return pick(folders) + "/"
    if shape == "anchored":
        return "/" + pick(folders) + "/" + pick(names)
    if shape == "below":
        return pick(folders) + "/**"
    if shape == "anywhere":
        return "**/" + pick(names)
    if shape == "negated":
        return "!" + pick(names)
    if shape == "prefix":
        name = pick(names)
        return name[: max(3, len(name) * 2 // 3)] + "*"
    if shape == "word":
        name = pick(names)
        return "*" + name[: max(4, len(name) * 2 // 3)] + "*"
    if shape == "name":
        return pick(names)
    return pick(folders) + "/*." + pick(extensions)


def vocabulary(paths):
    """The paths' names, folders and extensions, each once: a rule names a
    build output, not the commonest folder or extension of the tree."""
    names, folders, extensions = collections.Counter(), collections.Counter(), collections.Counter()
    for p in paths:
        is_dir = p.endswith("/")
        last = p.rstrip("/").rsplit("/", 1)[-1]
        if not last or any(c in last for c in "*?[\\!# \t\r\n"):
            continue
        (folders if is_dir else names)[last] = 1
        if not is_dir and "." in last[1:]:
            extensions[last.rsplit(".", 1)[1]] = 1
    # with cumulative weights, so that a draw is a binary search
    as_lists = lambda c: (list(c.keys()), list(itertools.accumulate(c.values())))
    return as_lists(names), as_lists(folders), as_lists(extensions)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default="build-bench/ignore-workload")
    parser.add_argument("--rules", type=int, default=50000)
    parser.add_argument("--paths", type=int, default=150000)
    parser.add_argument("--seed", type=int, default=25)
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(os.path.join(out, "files"), exist_ok=True)

    files = find_ignore_files(out)
    real_rules, manifest = [], []
    for i, path in enumerate(files):
        with open(path, "rb") as f:
            text = f.read()
        copy = os.path.join("files", str(i))
        with open(os.path.join(out, copy), "wb") as f:
            f.write(text)
        manifest.append((os.path.dirname(path).lstrip("/"), copy))
        real_rules.extend(rule_lines(text))
    with open(os.path.join(out, "files.tsv"), "w") as f:
        for base, copy in manifest:
            f.write(base + "\t" + copy + "\n")

    roots = tree_roots(files) + ["/usr"]
    paths = walk_paths(roots, args.paths, out)
    with open(os.path.join(out, "paths.txt"), "wb") as f:
        for p in paths:
            f.write(os.fsencode(p) + b"\n")

    rng = random.Random(args.seed)
    shapes = collections.Counter(shape_of(r) for r in real_rules)
    names, folders, extensions = vocabulary(paths)
    flat_real = [r for r in real_rules if not catch_all(r)]
    rules = list(flat_real[: args.rules])
    seen = set(rules)
    shape_names, shape_weights = list(shapes.keys()), list(shapes.values())
    while len(rules) < args.rules and shape_names:
        rule = drawn_rule(rng.choices(shape_names, weights=shape_weights)[0], rng, names, folders, extensions)
        encoded = os.fsencode(rule)
        if encoded not in seen:
            seen.add(encoded)
            rules.append(encoded)
    with open(os.path.join(out, "rules.txt"), "wb") as f:
        for r in rules:
            f.write(r + b"\n")

    with open(os.path.join(out, "summary.txt"), "w") as f:
        f.write("ignore files: %d (%d rule lines) in %d trees\n" % (len(files), len(real_rules), len(roots) - 1))
        f.write("paths: %d (from %d trees: %s)\n" % (len(paths), len(roots), ", ".join(roots[:3] + ["..."] + roots[-1:])))
        real = min(len(flat_real), args.rules)
        f.write("flat rules: %d, of which %d real (%d catch-alls such as '*' left out) and %d drawn in the real"
                " shapes' proportions\n" % (len(rules), real, len(real_rules) - len(flat_real), len(rules) - real))
        f.write("shapes of the real rules: %s\n" % ", ".join("%s %d" % kv for kv in shapes.most_common()))
    sys.stdout.write(open(os.path.join(out, "summary.txt")).read())


if __name__ == "__main__":
    main()
