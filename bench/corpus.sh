#!/usr/bin/env sh
# Writes the dialect benchmark's corpora (bench/dialect_corpus.cpp) into
# directory $1: names.txt, the file names of a system's headers and
# libraries, and paths.txt, the paths of its headers and of a Python library
# tree, relative to their roots. Both come from the machine the benchmark
# runs on, sorted, so that a run's hit rates say what they were measured on.
set -eu
out=$1
mkdir -p "$out"
{
    find /usr/include -type f
    find /usr/lib -maxdepth 2 -type f -name 'lib*'
} 2>/dev/null | sed 's|.*/||' | LC_ALL=C sort -u >"$out/names.txt"
{
    (cd /usr/include && find . -type f)
    for tree in /usr/lib/python3*; do
        [ -d "$tree" ] && (cd /usr/lib && find "${tree#/usr/lib/}" -type f)
    done
} 2>/dev/null | sed 's|^\./||' | LC_ALL=C sort -u >"$out/paths.txt"
echo "$(wc -l <"$out/names.txt") names, $(wc -l <"$out/paths.txt") paths in $out"
