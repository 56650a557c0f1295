#!/usr/bin/env bash
# Makes the data of the ignore-rule workload (bench/ignore_bench.cpp) from
# this machine's own files, into build-bench/ignore-data/:
#   rules.tsv  every line of every .gitignore file found on the machine,
#              after the folder the file is in (its base, from the root,
#              without a leading '/') and a tab: the rules as they apply,
#              each as often as it is written;
#   paths.txt  the paths (from the root, without a leading '/'; a folder
#              with a trailing '/') of the files and folders in the trees
#              that hold those files: every k-th, so that at most PATHS of
#              them (default 150000) are kept.
# Installing source packages adds trees and rules (Debian's golang-*-dev
# and librust-*-dev hold many). Nothing of it is committed: each machine
# makes its own.
#
# Usage: bench/ignore_data.sh
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-bench/ignore-data
mkdir -p "$out"
# Not this project's own checkouts (every worktree of it), nor scratch space.
prune=(-path /proc -o -path /tmp)
while read -r tree; do prune+=(-o -path "$tree"); done < <(git worktree list --porcelain | sed -n 's/^worktree //p')
{ find / -xdev \( "${prune[@]}" \) -prune -o -name .gitignore -type f -print 2>/dev/null || true; } |
    sort >"$out/files.txt"
while read -r f; do
    base=$(dirname "${f#/}")
    [ "$base" = . ] && base=
    sed "s|^|$base\t|" "$f"
done <"$out/files.txt" >"$out/rules.tsv"
# The trees: each folder holding a .gitignore that no folder above it holds.
sed 's|/[^/]*$||' "$out/files.txt" | sort -u | awk 'prev == "" || index($0, prev "/") != 1 { print; prev = $0 }' |
    while read -r tree; do
        { find "$tree" -mindepth 1 \( -type d -printf '%p/\n' -o -printf '%p\n' \) 2>/dev/null || true; } | sed 's|^/||'
    done | sort -u >"$out/all-paths.txt"
total=$(wc -l <"$out/all-paths.txt")
step=$(((total + ${PATHS:-150000} - 1) / ${PATHS:-150000}))
awk -v step="$step" 'NR % step == 0' "$out/all-paths.txt" >"$out/paths.txt"
rm "$out/all-paths.txt" "$out/files.txt"
echo "$out: $(wc -l <"$out/rules.tsv") rule lines, $(wc -l <"$out/paths.txt") paths"
