#!/usr/bin/env python3
"""Makes a rule-list mix from the real file names of this machine, into
build-bench/rules-data/: names.txt, NAMES file names (default 100,000: the
last component of files drawn at random from those under the trees given,
default /usr, so that a name comes as often as files bear it); and
patterns.txt, COUNT patterns (default 10,000) in the proportions of
a rule list: 40% *.ext, 20% literal names, 15% prefix*, 10% *suffix, 10%
*word* and 5% of several stars. Each extension, name, head, tail and word is
taken from a name drawn at random, so they come at their real frequencies
(".h", "lib", "python" are shared by many patterns). Nothing of it is
committed: each machine makes its own.

usage: bench/real_rules.py [tree...]
"""

import os
import random
import re
import sys

NAMES = int(os.environ.get("NAMES", "100000"))
COUNT = int(os.environ.get("COUNT", "10000"))


def walk(trees):
    for tree in trees:
        for folder, _, files in os.walk(tree):
            for f in files:
                yield os.path.relpath(os.path.join(folder, f), tree)


def main():
    rng = random.Random(24)
    trees = sys.argv[1:] or ["/usr"]
    every = sorted(set(walk(trees)))
    names = [p.rsplit("/", 1)[-1] for p in rng.sample(every, min(NAMES, len(every)))]
    words = lambda n: re.findall(r"[A-Za-z]{3,}", n)

    def extension():
        while True:
            base = rng.choice(names)
            if "." in base.strip("."):
                return "*." + base.rsplit(".", 1)[1]

    def head():
        n = rng.choice(names)
        return n[: min(len(n), rng.randint(3, 8))] + "*"

    def tail():
        n = rng.choice(names)
        return "*" + n[-rng.randint(min(3, len(n)), min(8, len(n))):]

    def word():
        while True:
            w = words(rng.choice(names))
            if w:
                return rng.choice(w)

    out = []
    for _ in range(COUNT):
        r = rng.random()
        if r < 0.40:
            p = extension()
        elif r < 0.60:
            p = rng.choice(names)
        elif r < 0.75:
            p = head()
        elif r < 0.85:
            p = tail()
        elif r < 0.95:
            p = "*" + word() + "*"
        else:
            p = "*" + word() + "*" + word() + extension()[1:]
        out.append(p)
    folder = os.path.join(os.path.dirname(__file__), "..", "build-bench", "rules-data")
    os.makedirs(folder, exist_ok=True)
    for name, lines in (("names.txt", names), ("patterns.txt", out)):
        with open(os.path.join(folder, name), "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write("".join(line + "\n" for line in lines if "\n" not in line))
    print(f"{folder}: {len(names)} names, {len(out)} patterns")


if __name__ == "__main__":
    main()
