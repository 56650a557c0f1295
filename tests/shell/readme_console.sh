#!/usr/bin/env bash
# Runs every ```console block of the README, so that the tools' examples
# cannot rot: each block in a fresh scratch folder, with the built tools
# first on PATH. A line "$ COMMAND" is run by bash; the lines after it, up
# to the next "$ " line, are what it must print on standard output, exactly.
# usage: readme_console.sh README TOOL_DIR
set -euo pipefail
readme=$1
tools=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

awk -v dir="$work" '
    /^```console$/ && !inside { inside = 1; count++; file = sprintf("%s/%03d.console", dir, count); printf "" > file; next }
    /^```$/ && inside { inside = 0; close(file); next }
    inside { print >> file }
' "$readme"

check() { # block, command, expected
    local actual
    actual=$(cd "$scratch" && PATH="$tools:$PATH" bash -c "$2" 2>&1) || true
    [ "$actual" = "$3" ] || fail "README console block $1: '$2' printed"$'\n'"$actual"$'\n'"the README says"$'\n'"$3"
}

blocks=0
commands=0
for file in $(find "$work" -name '*.console' | sort); do
    block=$(basename "$file" .console)
    scratch=$(mktemp -d "$work/run.XXXXXX")
    command=""
    expected=""
    while IFS= read -r line || [ -n "$line" ]; do
        if [[ $line == '$ '* ]]; then
            [ -z "$command" ] || { check "$block" "$command" "$expected"; commands=$((commands + 1)); }
            command=${line#\$ }
            expected=""
        else
            expected+=${expected:+$'\n'}$line
        fi
    done <"$file"
    [ -z "$command" ] || { check "$block" "$command" "$expected"; commands=$((commands + 1)); }
    blocks=$((blocks + 1))
done
[ "$blocks" -gt 0 ] || fail "no console block found in $readme"
echo "README: $blocks console blocks, $commands commands run and their output checked"
