#!/usr/bin/env bash
# Checks that every name on a man page's NAME line but its own has a page in
# the directory that leads to it, plain and compressed, and that no other
# page there leads to it.
# usage: man_aliases.sh DIR PAGE      (PAGE as strmatch.3, inside DIR)
set -euo pipefail
dir=$1
page=$2
section=${page##*.}
own=${page%.*}
fail() { echo "FAIL: $*" >&2; exit 1; }

line=$(sed -n '/^\.SH NAME$/{n;p;q}' "$dir/$page")
[ -n "$line" ] || fail "$page has no NAME line"
names=$(sed 's/ \\-.*//; s/, */ /g' <<<"$line")
target=$(readlink -f "$dir/$page")
count=0
for name in $names; do
    [ "$name" = "$own" ] && continue
    for suffix in "" .gz; do
        alias=$dir/$name.$section$suffix
        [ -e "$alias" ] || fail "no page $name.$section$suffix for '$name' of $page's NAME line"
        [ "$(readlink -f "$alias")" = "$target$suffix" ] || fail "$name.$section$suffix does not lead to $page$suffix"
    done
    count=$((count + 1))
done
for alias in "$dir"/*."$section"; do
    [ "$(readlink -f "$alias")" = "$target" ] || continue
    name=$(basename "$alias" ".$section")
    [ "$name" = "$own" ] || grep -qw -- "$name" <<<"$names" || fail "$name.$section leads to $page but is not on its NAME line"
done
[ "$count" -gt 0 ] || fail "$page names nothing but itself"
echo "$count alias pages of $page in place"
