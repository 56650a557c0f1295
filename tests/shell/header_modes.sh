#!/usr/bin/env bash
# Compiles tests/shell/header_modes.c against the public headers in SOURCE_DIR/include in every
# language mode, with g++/gcc and, where installed, clang/clang++; checks that
# a visible null argument to strmatch is diagnosed, and that match.hpp under
# C++14 stops at one clear error.
# usage: header_modes.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
file=$source_dir/tests/shell/header_modes.c
flags=(-pedantic -Wall -Wextra -Werror -fsyntax-only -I "$source_dir/include")
fail() { echo "FAIL: $*" >&2; exit 1; }

pairs=("gcc g++")
if command -v clang >/dev/null && command -v clang++ >/dev/null; then
    pairs+=("clang clang++")
else
    echo "clang not found: only gcc is checked"
fi
checked=0
for pair in "${pairs[@]}"; do
    read -r cc cxx <<<"$pair"
    for std in c89 c99 c11 c17; do
        "$cc" -x c -std=$std "${flags[@]}" "$file" || fail "$cc -std=$std"
        checked=$((checked + 1))
    done
    for std in c++98 c++03 c++11 c++14 c++17 c++20; do
        "$cxx" -x c++ -std=$std "${flags[@]}" "$file" || fail "$cxx -std=$std"
        checked=$((checked + 1))
    done
    for mode in "$cc -x c -std=c89" "$cxx -x c++ -std=c++17"; do
        # shellcheck disable=SC2086 # the mode is words
        if errors=$($mode "${flags[@]}" -DNULL_SUBJECT "$file" 2>&1); then
            fail "$mode: strmatch(NULL, ...) compiled without a warning"
        fi
        grep -q 'nonnull' <<<"$errors" || fail "$mode: strmatch(NULL, ...) not diagnosed as null: $errors"
    done
    if errors=$(echo '#include <strmatch/match.hpp>' | "$cxx" -x c++ -std=c++14 "${flags[@]}" - 2>&1); then
        fail "$cxx -std=c++14: match.hpp compiled"
    fi
    grep -q 'match.hpp> needs C++17' <<<"$errors" || fail "$cxx -std=c++14: no clear message: $errors"
    [ "$(grep -c 'error:' <<<"$errors")" -eq 1 ] || fail "$cxx -std=c++14: more than the one error: $errors"
done
echo "match.h clean in $checked compiler and language modes"
