#!/usr/bin/env bash
# Builds tests/shell/fnmatch_names.c against the library, as C89 and as
# C++17: with STRMATCH_PROVIDE_FNMATCH its fnmatch calls and FNM_* flags are
# the library's (its answers, not glibc's), also when the header was
# included once before without the macro; without the macro the header
# defines none of those names; and after the system's <fnmatch.h> the macro
# stops the build with the header's message.
# usage: fnmatch_names.sh SOURCE_DIR COMPILER LIBRARY [FLAGS...]
set -euo pipefail
source_dir=$1
compiler=$2
library=$3
shift 3
extra=("$@")
file=$source_dir/tests/shell/fnmatch_names.c
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
library_dir=$(cd "$(dirname "$library")" && pwd)

for mode in "-x c -std=c89" "-x c++ -std=c++17"; do
    # shellcheck disable=SC2086 # the mode is words
    build() { "$compiler" $mode -pedantic -Wall -Wextra -Werror -I "$source_dir/include" "${extra[@]}" "$@"; }
    for variant in "" -DTWICE; do
        build $variant "$file" -x none "$library" -Wl,-rpath,"$library_dir" -o "$work/names" ||
            fail "$mode $variant: a program with STRMATCH_PROVIDE_FNMATCH does not build"
        [ "$("$work/names")" = "1 1 1 0 0 1" ] ||
            fail "$mode $variant: fnmatch gave '$("$work/names")', the library's answers are '1 1 1 0 0 1'"
    done
    build -DWITHOUT_NAMES "$file" -x none "$library" -Wl,-rpath,"$library_dir" -o "$work/plain" ||
        fail "$mode: without STRMATCH_PROVIDE_FNMATCH the header defined an fnmatch name"
    [ "$("$work/plain")" = 0 ] || fail "$mode: strmatch_fnmatch without the macro"
    if errors=$(build -DSYSTEM_FIRST -fsyntax-only "$file" 2>&1); then
        fail "$mode: STRMATCH_PROVIDE_FNMATCH after <fnmatch.h> compiled"
    fi
    grep -q 'came first; include only <strmatch/fnmatch_compat.h>' <<<"$errors" ||
        fail "$mode: no clear message after <fnmatch.h>: $errors"
done
echo "fnmatch names: provided with the macro, absent without, refused after <fnmatch.h>"
